#include "console_text.h"

#include "text_conversion.h"

namespace {

void Write(DWORD stream, const std::wstring& text)
{
    if (text.empty()) return;
    HANDLE output = GetStdHandle(stream);
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(output, &mode)) {
        WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const std::string bytes = EncodeForCodePage(text, RedirectedOutputCodePage(GetConsoleOutputCP(), GetACP()));
    WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

UINT RedirectedOutputCodePage(UINT consoleOutputCodePage, UINT ansiCodePage)
{
    return consoleOutputCodePage != 0 ? consoleOutputCodePage : ansiCodePage;
}

void Print(const std::wstring& text)
{
    Write(STD_OUTPUT_HANDLE, text);
}

void PrintError(const std::wstring& text)
{
    Write(STD_ERROR_HANDLE, text);
}

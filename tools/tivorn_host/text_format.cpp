#include "text_format.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

std::string Format(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    const int length = _vsnprintf(buffer, sizeof buffer - 1, format, args);
    va_end(args);
    buffer[sizeof buffer - 1] = '\0';
    // A negative length means the text was cut at the buffer's end.
    return std::string(buffer, length < 0 ? strlen(buffer) : static_cast<size_t>(length));
}

std::string HandleText(HWND window)
{
    return Format("0x%08lX", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
}

std::string SystemMessage(DWORD error)
{
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return Format("%s (error %lu)", message.empty() ? "unknown error" : message.c_str(), error);
}

std::string HexBytes(const std::string& bytes)
{
    std::string hex;
    for (const char byte : bytes) {
        if (!hex.empty()) hex += ' ';
        hex += Format("%02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
    }
    return hex;
}

/*
 * Decides how wide and in which encoding each output stream is written, and writes to it. The
 * constructor reads the shape of both streams once, and each print goes through Write, which picks
 * between console characters and encoded bytes. The choices themselves sit in free functions that
 * take their inputs as parameters.
 */
#include "tool_output.h"

#include "line_layout.h"
#include "text_conversion.h"

namespace {

constexpr size_t USUAL_CONSOLE_COLUMNS = 80;

}  // namespace

UINT RedirectedOutputCodePage(UINT consoleOutputCodePage, UINT ansiCodePage)
{
    return consoleOutputCodePage != 0 ? consoleOutputCodePage : ansiCodePage;
}

OutputShape ShapeOf(bool console, size_t consoleColumns, UINT consoleOutputCodePage, UINT ansiCodePage)
{
    OutputShape shape;
    shape.console = console;
    shape.codePage = RedirectedOutputCodePage(consoleOutputCodePage, ansiCodePage);
    if (!console) {
        shape.columns = FILE_LINE_COLUMNS;
        return shape;
    }
    // A 120-column window gives 119. A width of 0 or 1 falls back to 80 and gives 79, so the
    // subtraction can neither wrap round nor leave no columns.
    shape.columns = (consoleColumns > 1 ? consoleColumns : USUAL_CONSOLE_COLUMNS) - 1;
    return shape;
}

ToolOutput::ToolOutput() : out_(Read(STD_OUTPUT_HANDLE)), error_(Read(STD_ERROR_HANDLE)) {}

ToolOutput::Stream ToolOutput::Read(DWORD which)
{
    Stream stream{GetStdHandle(which), {}};
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console handle, so failure marks a file, a pipe or no
    // output.
    const bool console = GetConsoleMode(stream.handle, &mode) != FALSE;
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    size_t windowColumns = 0;
    // If the buffer information cannot be read, windowColumns stays 0 and ShapeOf uses its usual
    // width.
    if (console && GetConsoleScreenBufferInfo(stream.handle, &screen)) {
        // What the user sees of the console, and no more than where it wraps a line.
        const SHORT visible = static_cast<SHORT>(screen.srWindow.Right - screen.srWindow.Left + 1);
        windowColumns = static_cast<size_t>(visible < screen.dwSize.X ? visible : screen.dwSize.X);
    }
    stream.shape = ShapeOf(console, windowColumns, GetConsoleOutputCP(), GetACP());
    return stream;
}

void ToolOutput::Write(const Stream& stream, const std::wstring& text)
{
    const std::wstring shown = WithLineEnds(Unmarked(text), WINDOWS_LINE_END);
    // Text of nothing but marks ends here; a write of zero bytes to a pipe could reach its reader
    // as an empty read.
    if (shown.empty()) return;
    DWORD written = 0;
    if (stream.shape.console) {
        WriteConsoleW(stream.handle, shown.data(), static_cast<DWORD>(shown.size()), &written, nullptr);
        return;
    }
    const std::string bytes = EncodeForCodePage(shown, stream.shape.codePage);
    WriteFile(stream.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void ToolOutput::Print(const std::wstring& text) const
{
    Write(out_, text);
}

void ToolOutput::PrintError(const std::wstring& text) const
{
    Write(error_, text);
}

void ToolOutput::PrintLines(const std::vector<std::wstring>& lines) const
{
    std::wstring text;
    // Joined first, so the lines go out in a single Write.
    for (const std::wstring& line : lines) text += line + L"\n";
    Print(text);
}

// Where the tool's text goes, read once when it starts, for standard output and standard error
// each: a console, written with the wide console functions in every character a title or a path may
// hold, as wide as the console window is; or a file or a pipe, written in the code page the user's
// own tools read there, with Windows' line ends, within FILE_LINE_COLUMNS.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The code page redirected output is written in: the console's output code page (what chcp set;
// GetConsoleOutputCP gives 0 without a console), else the ANSI one. Not UTF-8: `more`, `findstr` and
// `type` read the console's code page (932 on a Japanese system) and would show UTF-8's Japanese as
// other characters.
UINT RedirectedOutputCodePage(UINT consoleOutputCodePage, UINT ansiCodePage);

struct OutputShape {
    bool console = false;  // WriteConsoleW; else the text's bytes in codePage
    size_t columns = 0;    // the widest line the text is laid out in
    UINT codePage = 0;     // for a file or a pipe
};

// A console's lines take one column less than its window is wide: a character in the last column
// moves the cursor on to the next line, and the line end after it would leave an empty line.
// consoleColumns: the console window's width (no more than its screen buffer's, where the console
// wraps a line); 0 when it could not be read (80 columns, Windows' smallest usual console, stand in).
OutputShape ShapeOf(bool console, size_t consoleColumns, UINT consoleOutputCodePage, UINT ansiCodePage);

class ToolOutput {
public:
    // This process's standard output and standard error, as they are now.
    ToolOutput();

    // The width standard output's lines are laid out in.
    size_t columns() const { return out_.shape.columns; }
    size_t errorColumns() const { return error_.shape.columns; }

    // Text with line feeds (and layout marks, which are dropped) to standard output or error.
    // Safe from any thread: what is written is read once, here and in the constructor.
    void Print(const std::wstring& text) const;
    void PrintError(const std::wstring& text) const;
    // Each as a line of its own.
    void PrintLines(const std::vector<std::wstring>& lines) const;

private:
    struct Stream {
        HANDLE handle;
        OutputShape shape;
    };
    static Stream Read(DWORD which);
    static void Write(const Stream& stream, const std::wstring& text);

    Stream out_;
    Stream error_;
};

// Text laid out in lines of a given width: how many columns a console gives it, where a line may
// break and where it never does, and the line ends a file takes. Pure functions: the width and the
// line end are inputs, read where the output goes (tool_output.h).
//
// A line breaks at a blank between two words, after "、" and "。", and at a break mark ({/} in a
// message); never inside a word or a piece kept whole (a title, a path, hex bytes: Whole()), at a
// blank after a number or before one ("15 bytes", "pid 276", "1 つ"; a number may start a line after
// a colon or a comma), at a no-break blank ({_} in a message:
// "process{_}ID"), or at a blank next to a Japanese character (Japanese breaks between phrases, where
// the message marks it, not at the blanks inside a phrase), unless the blank is before a piece kept
// whole: a path or a title starts a phrase of its own (the particle after it stays with it).
#pragma once

#include <string>

// Lines in a file or a pipe keep within this many columns where what they show allows: a console's
// usual width, and what an editor shows without scrolling.
constexpr size_t FILE_LINE_COLUMNS = 120;

// What Windows' own tools end a line with in a file or a pipe: Notepad before Windows 10 1809 shows
// a file of bare line feeds as one line.
constexpr wchar_t WINDOWS_LINE_END[] = L"\r\n";

// The marks the layout reads in a text and the output never shows. Unicode keeps these code points
// for a program's own use; no text exchanged between programs has them.
constexpr wchar_t BREAK_MARK = L'\uFDD0';      // a line may break here ({/} in a message)
constexpr wchar_t NO_BREAK_BLANK = L'\uFDD1';  // a blank where a line never breaks ({_} in a message)
constexpr wchar_t WHOLE_START = L'\uFDD2';     // from here to WHOLE_END a line never breaks
constexpr wchar_t WHOLE_END = L'\uFDD3';

// The text as one piece a line never breaks inside: a title, a path, a run of hex bytes.
std::wstring Whole(const std::wstring& text);

// How many blanks the text starts with (all of them for a text of blanks).
size_t IndentOf(const std::wstring& text);

// The text as it is shown: without marks, a no-break blank as a blank.
std::wstring Unmarked(const std::wstring& text);

// Columns a console gives the text: two for a full-width character, one for any other, none for a
// mark (one for a no-break blank, which shows as a blank).
size_t DisplayWidth(const std::wstring& text);

// The text in lines of at most columns where its pieces allow (a piece wider than that gets a line
// of its own), each line after the first of a paragraph starting with continuation; a line feed in
// the text starts a new paragraph. The result has no marks.
std::wstring Wrapped(const std::wstring& text, size_t columns, const std::wstring& continuation);

// Every line feed of the text as lineEnd (a carriage return and line feed already there stay one).
std::wstring WithLineEnds(const std::wstring& text, const std::wstring& lineEnd);

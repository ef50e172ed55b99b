#include "line_layout.h"

#include "text_conversion.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

bool IsMark(wchar_t unit)
{
    return unit == BREAK_MARK || unit == NO_BREAK_BLANK || unit == WHOLE_START || unit == WHOLE_END;
}

bool IsWide(wchar_t unit)
{
    return (unit >= 0x1100 && unit <= 0x115F) || (unit >= 0x2E80 && unit <= 0xA4CF) ||
           (unit >= 0xAC00 && unit <= 0xD7A3) || (unit >= 0xF900 && unit <= 0xFAFF) ||
           (unit >= 0xFE30 && unit <= 0xFE4F) || (unit >= 0xFF00 && unit <= 0xFF60) ||
           (unit >= 0xFFE0 && unit <= 0xFFE6) || IsHighSurrogate(unit);  // a pair outside the first plane
}

size_t UnitColumns(wchar_t unit)
{
    if (unit == NO_BREAK_BLANK) return 1;
    if (IsLowSurrogate(unit) || IsMark(unit)) return 0;  // a pair counts with its first half
    return IsWide(unit) ? 2u : 1u;
}

// Kana, kanji, full-width forms and Japanese punctuation: a blank next to one is inside a phrase.
bool IsJapanese(wchar_t unit)
{
    return unit >= 0x2E80 && !IsMark(unit) && !IsLowSurrogate(unit) && !IsHighSurrogate(unit);
}

bool IsPunctuation(wchar_t unit)
{
    return unit == L')' || unit == L'(' || unit == L',' || unit == L'.' || unit == L':' || unit == L';';
}

// "15", "1,023", "1.5", "(380),": a word a line must not part from its unit or its label.
bool IsNumber(const std::wstring& word)
{
    size_t start = 0;
    size_t end = word.size();
    while (start < end && IsPunctuation(word[start])) ++start;
    while (end > start && IsPunctuation(word[end - 1])) --end;
    bool digit = false;
    for (size_t i = start; i < end; ++i) {
        if (word[i] >= L'0' && word[i] <= L'9') digit = true;
        else if (word[i] != L',' && word[i] != L'.') return false;
    }
    return digit;
}

// "windows:", "quilpen.exe,": a word that ends a clause, after which a number may start a line.
bool EndsAClause(const std::wstring& word)
{
    return !word.empty() && (word.back() == L':' || word.back() == L',' || word.back() == L';');
}

// A character a line must not start with: it closes what came before it.
bool IsClosing(wchar_t unit)
{
    return unit == L')' || unit == L'\u3001' || unit == L'\u3002' || unit == L'\uFF09' || unit == L'\u300D' ||
           unit == L'\u300F' || unit == L'\u3011';
}

// One paragraph's characters as shown, each with whether a line may break at it.
struct Shown {
    std::wstring units;
    std::vector<bool> fixed;      // a blank kept whole, or a character of a piece kept whole
    std::vector<bool> breakHere;  // a break mark before it (and the blanks before it): a line may break there
};

Shown Read(const std::wstring& paragraph)
{
    Shown shown;
    int whole = 0;
    bool breakNext = false;
    const auto add = [&](wchar_t unit, bool fixed) {
        shown.units += unit;
        shown.fixed.push_back(fixed);
        // A mark next to blanks is taken by the first character after them.
        const bool blank = unit == L' ' && !fixed;
        shown.breakHere.push_back(breakNext && !blank && !IsClosing(unit));
        if (!blank) breakNext = false;
    };
    for (const wchar_t unit : paragraph) {
        if (unit == WHOLE_START) {
            ++whole;
        } else if (unit == WHOLE_END) {
            whole -= whole > 0 ? 1 : 0;
        } else if (unit == BREAK_MARK) {
            breakNext = breakNext || whole == 0;
        } else if (unit == NO_BREAK_BLANK) {
            add(L' ', true);
        } else {
            add(unit, whole != 0);
            // After "、" and "。" a Japanese line may break.
            if (whole == 0 && (unit == L'\u3001' || unit == L'\u3002')) breakNext = true;
        }
    }
    return shown;
}

// One paragraph as the pieces no line breaks inside, each with what goes before it when it shares a
// line with the piece before: the blanks between them, or nothing.
struct Piece {
    std::wstring before;
    std::wstring text;
};

std::vector<Piece> Pieces(const std::wstring& paragraph)
{
    const Shown shown = Read(paragraph);
    const std::wstring& units = shown.units;
    const size_t size = units.size();
    const auto isBlank = [&](size_t i) {
        return units[i] == L' ' && !shown.fixed[i];
    };
    // The word that ends before from, or starts at from: up to a blank a line may break at.
    const auto wordBefore = [&](size_t from) {
        size_t start = from;
        while (start > 0 && !isBlank(start - 1)) --start;
        return units.substr(start, from - start);
    };
    const auto wordAfter = [&](size_t from) {
        size_t end = from;
        while (end < size && !isBlank(end)) ++end;
        return units.substr(from, end - from);
    };
    std::vector<Piece> pieces;
    Piece piece;
    size_t at = 0;
    while (at < size && isBlank(at)) ++at;  // the paragraph's own indent belongs to its first piece
    piece.text = units.substr(0, at);
    while (at < size) {
        if (isBlank(at)) {
            size_t end = at;
            while (end < size && isBlank(end)) ++end;
            // A piece kept whole (a path, a title) starts a phrase of its own, in Japanese too; the
            // particle after it belongs to it ("C:\\x.dll は").
            const bool besideWhole = end < size && shown.fixed[end];
            const bool between = (besideWhole || (!IsJapanese(units[at - 1]) && !IsJapanese(units[end]))) &&
                                 !IsClosing(units[end]) &&
                                 (!IsNumber(wordBefore(at)) || IsPunctuation(units[at - 1])) &&
                                 (!IsNumber(wordAfter(end)) || EndsAClause(wordBefore(at)));
            const bool breaks = end < size && piece.text.find_first_not_of(L' ') != std::wstring::npos &&
                                (between || shown.breakHere[end]);
            if (breaks) {
                pieces.push_back(piece);
                piece = Piece{units.substr(at, end - at), L""};
            } else {
                piece.text += units.substr(at, end - at);
            }
            at = end;
            continue;
        }
        if (shown.breakHere[at] && piece.text.find_first_not_of(L' ') != std::wstring::npos) {
            pieces.push_back(piece);
            piece = Piece{};
        }
        piece.text += units[at++];
    }
    pieces.push_back(piece);
    return pieces;
}

}  // namespace

std::wstring Whole(const std::wstring& text)
{
    return WHOLE_START + Unmarked(text) + WHOLE_END;
}

size_t IndentOf(const std::wstring& text)
{
    return std::min(text.find_first_not_of(L' '), text.size());
}

std::wstring Unmarked(const std::wstring& text)
{
    std::wstring shown;
    shown.reserve(text.size());
    for (const wchar_t unit : text) {
        if (unit == NO_BREAK_BLANK) shown += L' ';
        else if (!IsMark(unit)) shown += unit;
    }
    return shown;
}

size_t DisplayWidth(const std::wstring& text)
{
    return std::accumulate(text.begin(), text.end(), size_t{0},
                           [](size_t columns, wchar_t unit) { return columns + UnitColumns(unit); });
}

std::wstring Wrapped(const std::wstring& text, size_t columns, const std::wstring& continuation)
{
    std::wstring result;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L'\n', start);
        const std::wstring paragraph = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        std::wstring line;
        bool first = true;
        for (const Piece& piece : Pieces(paragraph)) {
            if (first) {
                line = piece.text;
                first = false;
                continue;
            }
            if (DisplayWidth(line + piece.before + piece.text) <= columns) {
                line += piece.before + piece.text;
                continue;
            }
            result += line + L"\n";
            line = continuation + piece.text;
        }
        result += line;
        if (end == std::wstring::npos) break;
        result += L"\n";
        start = end + 1;
    }
    return result;
}

std::wstring WithLineEnds(const std::wstring& text, const std::wstring& lineEnd)
{
    std::wstring ended;
    ended.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) {
            ended += lineEnd;
        } else if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            ended += lineEnd;
            ++i;
        } else {
            ended += text[i];
        }
    }
    return ended;
}

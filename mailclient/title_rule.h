// Which form a window title has, from its bytes alone: no window, no system call.
#pragma once

#include <string_view>

enum class TitleForm {
    Ending,        // 10 or more bytes ending in "- Quilpen": the mail client's
    ExactName,     // exactly "Quilpen": the mail client's on a window with a direct frame child
    LetterCase,    // one of the two forms, but only when letter case is ignored
    WrongEnding,   // 10 or more bytes with another ending
    NotExactName,  // 7 bytes other than "Quilpen"
    TooShort,      // 0 to 6, 8 or 9 bytes: neither form can be
};

// Lengths and positions are bytes of the ANSI title: a double-byte character counts as two.
TitleForm ClassifyTitle(std::string_view title);

// Whether a window with this title form is the mail client's main window.
constexpr bool PassesMailClientTest(TitleForm form, bool hasDirectFrameChild)
{
    return form == TitleForm::Ending || (form == TitleForm::ExactName && hasDirectFrameChild);
}

// ASCII letters only, as a user reads "quilpen" for "Quilpen"; never part of the decision itself.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

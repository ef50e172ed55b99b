/*
 * Sorts a title by length first, then by exact bytes; the case-blind comparison runs only after an
 * exact one fails, to tell a near miss from a plain mismatch.
 */
#include "title_rule.h"

#include "mail_client_contract.h"

namespace {

constexpr std::string_view EXACT_TITLE(MAIL_CLIENT_EXACT_TITLE, MAIL_CLIENT_EXACT_TITLE_LENGTH);
constexpr std::string_view TITLE_ENDING(MAIL_CLIENT_TITLE_ENDING, MAIL_CLIENT_TITLE_ENDING_LENGTH);

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

TitleForm ClassifyTitle(std::string_view title)
{
    if (title.size() == EXACT_TITLE.size()) {
        if (title == EXACT_TITLE) return TitleForm::ExactName;
        return EqualIgnoringAsciiCase(title, EXACT_TITLE) ? TitleForm::LetterCase : TitleForm::NotExactName;
    }
    // The bare 9-byte ending also counts as too short; from 10 bytes up, the subtraction below
    // cannot wrap.
    if (title.size() <= TITLE_ENDING.size()) return TitleForm::TooShort;
    // Not substr: its range check would pull the C++ runtime's exception support into the DLL.
    const std::string_view ending(title.data() + title.size() - TITLE_ENDING.size(), TITLE_ENDING.size());
    // "Inbox - Quilpen" has 15 bytes, so the 9 compared here start at offset 6.
    if (ending == TITLE_ENDING) return TitleForm::Ending;
    return EqualIgnoringAsciiCase(ending, TITLE_ENDING) ? TitleForm::LetterCase : TitleForm::WrongEnding;
}

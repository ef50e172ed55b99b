/*
 * Picks the tool's language from a Windows UI language, and builds a message by copying its text
 * with the arguments put in for the placeholders.
 */
#include "messages.h"

#include <windows.h>

Language LanguageOf(LANGID uiLanguage)
{
    return PRIMARYLANGID(uiLanguage) == LANG_JAPANESE ? Language::Japanese : Language::English;
}

Language UserLanguage()
{
    return LanguageOf(GetUserDefaultUILanguage());
}

std::wstring FormatMessageText(Language language, Msg id, const std::wstring* arguments, size_t count)
{
    const MessageForms& forms = message_check::TABLE[static_cast<unsigned>(id)];
    const wchar_t* text = language == Language::Japanese ? forms.japanese : forms.english;
    std::wstring result;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        // A character below '0' gives a negative difference, which becomes a huge size_t and fails
        // the test against count.
        const size_t index = static_cast<size_t>(c[1] - L'0');
        if (*c == L'{' && index < count) {
            result += arguments[index];
            c += 2;
        } else {
            result += *c;
        }
    }
    return result;
}

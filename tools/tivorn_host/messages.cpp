#include "messages.h"

#include "line_layout.h"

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
        if (*c == L'{' && c[1] != L'\0' && c[2] == L'}') {
            const size_t index = static_cast<size_t>(c[1] - L'0');
            if (c[1] == L'/') result += BREAK_MARK;
            else if (c[1] == L'_') result += NO_BREAK_BLANK;
            else if (index < count) result += arguments[index];
            c += 2;
        } else {
            result += *c;
        }
    }
    return result;
}

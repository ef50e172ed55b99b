// Every text tivorn_host prints, in English and Japanese, from one table (message_table.h).
// Placeholders are {0} to {9}. The compiler checks that both forms of a message name the same
// placeholders and that each call passes exactly that many arguments.
#pragma once

#include <string>

#include <windows.h>

enum class Language { English, Japanese };

// Japanese for a Windows UI language of any Japanese form (its primary language), English for any other.
Language LanguageOf(LANGID uiLanguage);

// The user's UI language (GetUserDefaultUILanguage) as the tool's language.
Language UserLanguage();

#define TIVORN_MESSAGE(id, english, japanese) id,
enum class Msg : unsigned {
#include "message_table.h"
    Count
};
#undef TIVORN_MESSAGE

struct MessageForms {
    const wchar_t* english;
    const wchar_t* japanese;
};

namespace message_check {

#define TIVORN_MESSAGE(id, english, japanese) {english, japanese},
constexpr MessageForms TABLE[] = {
#include "message_table.h"
};
#undef TIVORN_MESSAGE

// A bit per placeholder {n} the text names; -1 when a brace is not a well-formed placeholder.
constexpr long PlaceholderMask(const wchar_t* text)
{
    long mask = 0;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        if (*c != L'{') continue;
        if (c[1] < L'0' || c[1] > L'9' || c[2] != L'}') return -1;
        mask |= 1L << (c[1] - L'0');
        c += 2;
    }
    return mask;
}

constexpr bool FormsAgree(const MessageForms& forms)
{
    const long english = PlaceholderMask(forms.english);
    return english >= 0 && english == PlaceholderMask(forms.japanese) && (english & (english + 1)) == 0;
}

constexpr bool AllFormsAgree()
{
    for (const MessageForms& forms : TABLE) {
        // cppcheck-suppress useStlAlgorithm ; std::any_of is constexpr only from C++20
        if (!FormsAgree(forms)) return false;
    }
    return true;
}
static_assert(sizeof TABLE / sizeof TABLE[0] == static_cast<unsigned>(Msg::Count), "one row per message");
static_assert(AllFormsAgree(), "a message's two forms name other placeholders, or skip one");

constexpr int ArgumentCount(Msg id)
{
    int count = 0;
    for (long mask = PlaceholderMask(TABLE[static_cast<unsigned>(id)].english); mask != 0; mask >>= 1) ++count;
    return count;
}

}  // namespace message_check

// The message in language with {n} replaced by the n-th argument.
std::wstring FormatMessageText(Language language, Msg id, const std::wstring* arguments, size_t count);

template <Msg id, typename... Arguments>
std::wstring Say(Language language, const Arguments&... arguments)
{
    static_assert(message_check::ArgumentCount(id) == sizeof...(Arguments), "the message takes other arguments");
    const std::wstring values[] = {std::wstring(arguments)..., std::wstring()};
    return FormatMessageText(language, id, values, sizeof...(Arguments));
}

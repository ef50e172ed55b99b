#include "plugin_words.h"

#include "archive_names.h"
#include "line_layout.h"
#include "text_conversion.h"

#include <algorithm>

namespace {

std::wstring ShownPath(Language language, const std::wstring& path)
{
    return path.empty() ? Say<Msg::UnknownPath>(language) : path;
}

std::wstring WrongMachine(const std::wstring& path, WORD machine, Language language)
{
    const std::wstring ownBits = Decimal(TOOL_BITS);
    if (machine == IMAGE_FILE_MACHINE_I386 || machine == IMAGE_FILE_MACHINE_AMD64) {
        const std::wstring dllBits = Decimal(machine == IMAGE_FILE_MACHINE_AMD64 ? 64 : 32);
        return Say<Msg::OtherBitness>(language, Whole(path), ownBits, dllBits, OWN_ARCHIVE, OTHER_ARCHIVE);
    }
    const std::wstring name = machine == IMAGE_FILE_MACHINE_ARM64
                                  ? std::wstring(L"ARM64")
                                  : Say<Msg::MachineNumber>(language, HexNumber(machine, 4));
    return Say<Msg::OtherMachine>(language, Whole(path), name, ownBits, OWN_ARCHIVE);
}

}  // namespace

std::wstring LoadProblemText(Language language, const LoadOutcome& outcome)
{
    const std::wstring path = Whole(outcome.path);
    switch (outcome.problem) {
    case LoadProblem::None: break;
    case LoadProblem::CannotOpen: return Say<Msg::CannotOpen>(language, path, SystemErrorText(outcome.error, language));
    case LoadProblem::IsAFolder: return Say<Msg::IsAFolder>(language, path);
    case LoadProblem::NotAWindowsDll: return Say<Msg::NotAWindowsDll>(language, path);
    case LoadProblem::IsAProgram: return Say<Msg::IsAProgram>(language, path);
    case LoadProblem::OtherMachine: return WrongMachine(outcome.path, outcome.machine, language);
    case LoadProblem::DidNotLoad: return Say<Msg::DidNotLoad>(language, path, SystemErrorText(outcome.error, language));
    case LoadProblem::MissingExports: {
        std::wstring missing;
        for (const std::string& name : outcome.missing) {
            if (!missing.empty()) missing += Say<Msg::ListSeparator>(language);
            missing += WideFromAscii(name);
        }
        return Say<Msg::NotATivornPlugin>(language, Whole(ShownPath(language, outcome.path)), missing);
    }
    }
    return L"";
}

std::wstring PluginLine(Language language, const std::wstring& path, const std::wstring& fileVersion, size_t columns)
{
    const std::wstring shown = Whole(ShownPath(language, path));
    const std::wstring line = fileVersion.empty() ? Say<Msg::PluginLineNoVersion>(language, shown)
                                                  : Say<Msg::PluginLine>(language, shown, fileVersion);
    return Wrapped(line, columns, std::wstring(16, L' '));
}

std::wstring SystemErrorText(DWORD error, Language language)
{
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const WORD wanted = language == Language::Japanese ? MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN)
                                                       : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    wchar_t text[512] = {};
    // Windows holds its messages in the languages installed; the user's default stands in for the rest.
    if (FormatMessageW(flags, nullptr, error, wanted, text, sizeof text / sizeof text[0], nullptr) == 0)
        FormatMessageW(flags, nullptr, error, 0, text, sizeof text / sizeof text[0], nullptr);
    // One sentence on the tool's line: Windows ends its messages, and breaks some, with CRLF.
    std::wstring message(text);
    std::replace_if(
        message.begin(), message.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }, L' ');
    while (!message.empty() && message.back() == L' ') message.pop_back();
    if (message.empty()) message = Say<Msg::UnknownError>(language);
    return Say<Msg::SystemError>(language, message, Decimal(error));
}

#include "arguments.h"

#include "report_arguments.h"
#include "report_errors.h"
#include "text_format.h"

#include <wchar.h>

#include <algorithm>

namespace {

constexpr wchar_t LANGUAGE_OPTION[] = L"--lang";
constexpr wchar_t DISMISS_BOX[] = L"--dismiss-box";
constexpr size_t DISMISS_BOX_LENGTH = sizeof DISMISS_BOX / sizeof DISMISS_BOX[0] - 1;
constexpr size_t USAGE_COLUMN = 35;  // where a command's explanation starts

bool IsDecimal(const wchar_t* text)
{
    if (*text == L'\0' || wcslen(text) > 9) return false;  // nine digits keep the value inside a DWORD
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        if (*c < L'0' || *c > L'9') return false;
    }
    return true;
}

DWORD Decimal(const wchar_t* text)
{
    return static_cast<DWORD>(wcstoul(text, nullptr, 10));
}

bool ParseExecuteOption(const std::wstring& option, HostArguments& parsed)
{
    if (option == DISMISS_BOX) {
        parsed.dismissBox = true;
        return true;
    }
    if (option.compare(0, DISMISS_BOX_LENGTH, DISMISS_BOX) != 0 || option.size() <= DISMISS_BOX_LENGTH + 1 ||
        option[DISMISS_BOX_LENGTH] != L'=' || !IsDecimal(option.c_str() + DISMISS_BOX_LENGTH + 1)) {
        return false;
    }
    parsed.dismissBox = true;
    parsed.dismissDelayMs = Decimal(option.c_str() + DISMISS_BOX_LENGTH + 1);
    return true;
}

bool IsOption(const std::wstring& argument)
{
    return argument.size() > 1 && argument[0] == L'-';
}

const HostCommandRow* FindCommand(const std::vector<HostCommandRow>& table, std::wstring name)
{
    if (name == L"-h" || name == L"/?") name = L"--help";
    const auto row = std::find_if(table.begin(), table.end(), [&](const HostCommandRow& r) { return name == r.name; });
    return row == table.end() ? nullptr : &*row;
}

std::wstring Synopsis(const HostCommandRow& row, Language language)
{
    std::wstring line = row.name;
    switch (row.arguments) {
    case CommandArguments::None: break;
    case CommandArguments::Plugin: line += L" " + Say<Msg::ArgumentPlugin>(language); break;
    case CommandArguments::PluginAndCommandLine:
        line += L" " + Say<Msg::ArgumentPlugin>(language) + L" " + Say<Msg::ArgumentCommandLine>(language);
        break;
    case CommandArguments::OptionalSeconds: line += L" " + Say<Msg::ArgumentSeconds>(language); break;
    case CommandArguments::OptionalPluginAndFile: line += L" " + Say<Msg::ArgumentReportFiles>(language); break;
    }
    if ((row.options & OPTION_ALL) != 0) line += L" " + Say<Msg::OptionAll>(language);
    if ((row.options & OPTION_DISMISS_BOX) != 0) line += L" " + Say<Msg::OptionDismissBox>(language);
    return line;
}

// The explanation's lines from the usage column on; a synopsis too long for its column gets a line
// of its own.
std::wstring UsageEntry(const std::wstring& synopsis, const std::wstring& explanation)
{
    const std::wstring indent(USAGE_COLUMN, L' ');
    std::wstring entry = L"  " + synopsis;
    const size_t width = DisplayWidth(entry);
    if (width + 1 > USAGE_COLUMN) entry += L"\n" + indent;
    else entry.append(USAGE_COLUMN - width, L' ');
    for (const wchar_t unit : explanation) {
        entry += unit;
        if (unit == L'\n') entry += indent;
    }
    return entry + L"\n";
}

// Takes the command's positional arguments into parsed; false with the problem.
bool TakePositional(const HostCommandRow& row, const std::vector<std::wstring>& positional, HostArguments& parsed,
                    std::wstring& problem)
{
    size_t taken = 0;
    const Language language = parsed.language;
    switch (row.arguments) {
    case CommandArguments::None: break;
    case CommandArguments::Plugin:
    case CommandArguments::PluginAndCommandLine:
        if (positional.empty()) {
            problem = Say<Msg::NeedsPluginPath>(language, row.name);
            return false;
        }
        parsed.pluginPath = positional[taken++];
        if (row.arguments == CommandArguments::Plugin) break;
        if (positional.size() < 2) {
            problem = Say<Msg::NeedsCommandLine>(language);
            return false;
        }
        parsed.commandLine = positional[taken++];
        break;
    case CommandArguments::OptionalSeconds:
        if (positional.empty()) break;
        if (!IsDecimal(positional[0].c_str()) || Decimal(positional[0].c_str()) == 0) {
            problem = Say<Msg::WatchSecondsNotANumber>(language, positional[0]);
            return false;
        }
        parsed.watchSeconds = Decimal(positional[taken++].c_str());
        break;
    case CommandArguments::OptionalPluginAndFile: {
        ReportArguments report;
        if (!ParseReportArguments(positional, language, report, problem)) return false;
        parsed.pluginPath = report.dll;
        parsed.reportFile = report.file;
        taken = positional.size();
        break;
    }
    }
    if (positional.size() > taken) {
        problem = Say<Msg::UnexpectedArgument>(language, positional[taken]);
        return false;
    }
    return true;
}

}  // namespace

std::wstring UsageText(const std::vector<HostCommandRow>& table, Language language)
{
    std::wstring text = Say<Msg::UsageHeader>(language) + L"\n\n";
    for (const HostCommandRow& row : table) {
        text += UsageEntry(Synopsis(row, language), row.usage(language));
    }
    text += L"\n" + Say<Msg::UsageLanguage>(language) + L"\n" + Say<Msg::UsagePluginPath>(language) + L"\n" +
            Say<Msg::UsageExitCodes>(language, std::to_wstring(EXIT_USAGE), std::to_wstring(EXIT_UNUSABLE_PLUGIN),
                                     std::to_wstring(EXIT_INTERRUPTED)) +
            L"\n" +
            Say<Msg::UsageReportExitCodes>(
                language, std::to_wstring(EXIT_REPORT_FILE_EXISTS), std::to_wstring(EXIT_REPORT_NAMES_A_FOLDER),
                std::to_wstring(EXIT_REPORT_FOLDER_NOT_WRITABLE), std::to_wstring(EXIT_REPORT_PATH_TOO_LONG),
                std::to_wstring(EXIT_REPORT_FOLDER_MISSING), std::to_wstring(EXIT_REPORT_BAD_NAME),
                std::to_wstring(EXIT_REPORT_WRITE_FAILED)) +
            L"\n";
    return text;
}

bool ParseLanguage(const std::vector<std::wstring>& arguments, Language fallback, Language& language,
                   std::wstring& problem)
{
    language = fallback;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != LANGUAGE_OPTION) continue;
        if (i + 1 == arguments.size()) {
            problem = Say<Msg::LanguageMissing>(language);
            return false;
        }
        const std::wstring& value = arguments[i + 1];
        if (value != L"ja" && value != L"en") {
            problem = Say<Msg::LanguageNotKnown>(language, value);
            return false;
        }
        language = value == L"ja" ? Language::Japanese : Language::English;
    }
    return true;
}

bool ParseArguments(const std::vector<HostCommandRow>& table, const std::vector<std::wstring>& arguments,
                    HostArguments& parsed, std::wstring& problem)
{
    if (!ParseLanguage(arguments, parsed.language, parsed.language, problem)) return false;
    std::vector<std::wstring> words;  // the arguments without --lang and its value
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == LANGUAGE_OPTION) ++i;
        else words.push_back(arguments[i]);
    }
    const Language language = parsed.language;
    if (words.empty()) {
        problem = Say<Msg::NoCommand>(language);
        return false;
    }
    parsed.command = FindCommand(table, words[0]);
    if (parsed.command == nullptr) {
        problem = Say<Msg::UnknownCommand>(language, words[0]);
        return false;
    }
    std::vector<std::wstring> positional;
    std::vector<std::wstring> options;
    for (size_t i = 1; i < words.size(); ++i) (IsOption(words[i]) ? options : positional).push_back(words[i]);
    if (!TakePositional(*parsed.command, positional, parsed, problem)) return false;
    for (const std::wstring& option : options) {
        const unsigned allowed = parsed.command->options;
        if ((allowed & OPTION_ALL) != 0 && option == L"--all") parsed.all = true;
        else if ((allowed & OPTION_DISMISS_BOX) == 0 || !ParseExecuteOption(option, parsed)) {
            problem = Say<Msg::UnknownOption>(language, words[0], option);
            return false;
        }
    }
    return true;
}

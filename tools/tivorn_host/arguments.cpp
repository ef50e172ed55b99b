#include "arguments.h"

#include "line_layout.h"
#include "report_arguments.h"
#include "report_errors.h"
#include "text_conversion.h"

#include <wchar.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace {

constexpr size_t USAGE_COLUMN = 35;           // where a command's or an option's explanation starts
constexpr size_t NARROWEST_EXPLANATION = 40;  // less room beside the synopses, and the explanations go below
constexpr size_t NARROW_INDENT = 6;

bool IsDecimal(const std::wstring& text)
{
    if (text.empty() || text.size() > 9) return false;  // nine digits keep the value inside a DWORD
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

DWORD DecimalValue(const std::wstring& text)
{
    return static_cast<DWORD>(wcstoul(text.c_str(), nullptr, 10));
}

// A word as an option: "--lang=ja", "/lang:ja", "-h", "/?". Not one: a word of one character, or
// one that starts with neither "-" nor "/".
struct TypedOption {
    bool isOption = false;
    std::wstring name;
    bool attached = false;  // the value came after "=" or ":"
    std::wstring value;
};

TypedOption ReadOption(const std::wstring& word)
{
    TypedOption typed;
    if (word.size() < 2 || (word[0] != L'-' && word[0] != L'/')) return typed;
    const size_t start = word.compare(0, 2, L"--") == 0 ? 2 : 1;
    const size_t separator = word.find_first_of(L"=:", start);
    typed.isOption = start < word.size();
    typed.name = word.substr(start, separator == std::wstring::npos ? std::wstring::npos : separator - start);
    typed.attached = separator != std::wstring::npos;
    if (typed.attached) typed.value = word.substr(separator + 1);
    return typed;
}

const OptionRow* FindOption(const CommandTable& table, const std::wstring& name)
{
    const auto row = std::find_if(table.options.begin(), table.options.end(), [&](const OptionRow& r) {
        return std::any_of(std::begin(r.names), std::end(r.names), [&](const wchar_t* known) {
            return known != nullptr && SameAsciiIgnoringCase(name, known);
        });
    });
    return row == table.options.end() ? nullptr : &*row;
}

const HostCommandRow* FindCommand(const CommandTable& table, const std::wstring& name)
{
    const auto row = std::find_if(table.commands.begin(), table.commands.end(),
                                  [&](const HostCommandRow& r) { return SameAsciiIgnoringCase(name, r.name); });
    return row == table.commands.end() ? nullptr : &*row;
}

bool Takes(const HostCommandRow* command, const OptionRow& option)
{
    if (option.everyCommand) return true;
    return command != nullptr && std::any_of(command->options.begin(), command->options.end(), [&](const wchar_t* n) {
               return SameAsciiIgnoringCase(n, option.names[0]);
           });
}

size_t MostPositional(CommandArguments arguments)
{
    switch (arguments) {
    case CommandArguments::None: return 0;
    case CommandArguments::Plugin: return 1;
    case CommandArguments::PluginAndCommandLine: return 2;
    case CommandArguments::OptionalSeconds: return 1;
    case CommandArguments::OptionalPluginAndFile: return 2;
    }
    return 0;
}

// A problem with the command line, put into words once the loop is through: a --lang after the
// wrong word still says which language the message is in.
using Problem = std::function<std::wstring(Language)>;

// The option's value into parsed; at, the word's place, moves past a value given as the next word.
// The problem names the word as it was typed.
Problem TakeOption(const OptionRow& row, const TypedOption& typed, const std::vector<std::wstring>& words, size_t& at,
                   HostArguments& parsed)
{
    const std::wstring word = words[at];
    switch (row.value) {
    case OptionValue::None:
        if (typed.attached) {
            const std::wstring name = L"--" + std::wstring(row.names[0]);
            return [=](Language language) {
                return Say<Msg::OptionTakesNoValue>(language, name, word);
            };
        }
        break;
    case OptionValue::OptionalMilliseconds:
        if (typed.attached && !IsDecimal(typed.value)) {
            const std::wstring value = typed.value;
            return [=](Language language) {
                return Say<Msg::OptionNotMilliseconds>(language, word, value);
            };
        }
        if (typed.attached) parsed.*row.milliseconds = DecimalValue(typed.value);
        break;
    case OptionValue::Language: {
        if (!typed.attached && at + 1 == words.size())
            return [=](Language language) {
                return Say<Msg::LanguageMissing>(language, word);
            };
        const std::wstring value = typed.attached ? typed.value : words[++at];
        if (!SameAsciiIgnoringCase(value, L"ja") && !SameAsciiIgnoringCase(value, L"en"))
            return [=](Language language) {
                return Say<Msg::LanguageNotKnown>(language, word, value);
            };
        parsed.*row.language = SameAsciiIgnoringCase(value, L"ja") ? Language::Japanese : Language::English;
        break;
    }
    }
    if (row.given != nullptr) parsed.*row.given = true;
    return nullptr;
}

// Where the command word is: the first word that is neither an option nor the value of one given as
// the next word (--lang ja); words.size() when there is none.
size_t CommandWordAt(const CommandTable& table, const std::vector<std::wstring>& words)
{
    for (size_t at = 0; at < words.size(); ++at) {
        const TypedOption typed = ReadOption(words[at]);
        if (!typed.isOption) return at;
        const OptionRow* row = FindOption(table, typed.name);
        if (row != nullptr && row->value == OptionValue::Language && !typed.attached) ++at;
    }
    return words.size();
}

// Takes the command's positional arguments into parsed.
Problem TakePositional(const HostCommandRow& row, const std::vector<std::wstring>& positional, HostArguments& parsed)
{
    const std::wstring name = row.name;
    switch (row.arguments) {
    case CommandArguments::None: break;
    case CommandArguments::Plugin:
    case CommandArguments::PluginAndCommandLine:
        if (positional.empty())
            return [=](Language language) {
                return Say<Msg::NeedsPluginPath>(language, name);
            };
        parsed.pluginPath = positional[0];
        if (row.arguments == CommandArguments::Plugin) break;
        if (positional.size() < 2)
            return [](Language language) {
                return Say<Msg::NeedsCommandLine>(language);
            };
        // An empty line would have the plug-in show its start-failure box for no program at all.
        if (positional[1].find_first_not_of(L" \t") == std::wstring::npos)
            return [](Language language) {
                return Say<Msg::EmptyCommandLine>(language);
            };
        parsed.commandLine = positional[1];
        break;
    case CommandArguments::OptionalSeconds: {
        if (positional.empty()) break;
        const std::wstring seconds = positional[0];
        if (!IsDecimal(seconds) || DecimalValue(seconds) == 0)
            return [=](Language language) {
                return Say<Msg::WatchSecondsNotANumber>(language, seconds);
            };
        parsed.watchSeconds = DecimalValue(seconds);
        break;
    }
    case CommandArguments::OptionalPluginAndFile: {
        const ReportArguments report = ParseReportArguments(positional);
        if (report.problem != ReportArgumentsProblem::None)
            return [=](Language language) {
                return ReportArgumentsProblemText(language, report);
            };
        parsed.pluginPath = report.dll;
        parsed.reportFile = report.file;
        break;
    }
    }
    return nullptr;
}

std::wstring Synopsis(const OptionRow& row, Language language)
{
    std::wstring text = L"--" + std::wstring(row.names[0]);
    if (row.value == OptionValue::OptionalMilliseconds) text += L"[=" + Say<Msg::ValueMilliseconds>(language) + L"]";
    if (row.value == OptionValue::Language) text += L" " + Say<Msg::ValueLanguage>(language);
    return text;
}

// The command's words, each kept whole, a line free to break between them.
std::wstring Synopsis(const CommandTable& table, const HostCommandRow& row, Language language)
{
    std::wstring line = Whole(row.name);
    const auto add = [&line](const std::wstring& word) {
        line += L" " + Whole(word);
    };
    switch (row.arguments) {
    case CommandArguments::None: break;
    case CommandArguments::Plugin: add(Say<Msg::ArgumentPlugin>(language)); break;
    case CommandArguments::PluginAndCommandLine:
        add(Say<Msg::ArgumentPlugin>(language));
        add(Say<Msg::ArgumentCommandLine>(language));
        break;
    case CommandArguments::OptionalSeconds: add(Say<Msg::ArgumentSeconds>(language)); break;
    case CommandArguments::OptionalPluginAndFile: add(Say<Msg::ArgumentReportFiles>(language)); break;
    }
    for (const OptionRow& option : table.options) {
        if (!option.everyCommand && Takes(&row, option)) add(L"[" + Synopsis(option, language) + L"]");
    }
    return line;
}

// The other names an option is typed by, as the usage shows them: "-h", "/?".
std::wstring OtherNames(const OptionRow& row)
{
    std::wstring names;
    for (size_t i = 1; i < sizeof row.names / sizeof row.names[0] && row.names[i] != nullptr; ++i)
        names += std::wstring(L", ") + (row.names[i][0] == L'?' ? L"/" : L"-") + row.names[i];
    return names;
}

// The synopsis, then the explanation from the usage column on; a synopsis too long for its column
// gets a line of its own. A console too narrow for the column has each explanation below its synopsis.
std::wstring UsageEntry(const std::wstring& synopsis, const std::wstring& explanation, size_t columns)
{
    const bool narrow = columns < USAGE_COLUMN + NARROWEST_EXPLANATION;
    const std::wstring indent(narrow ? NARROW_INDENT : USAGE_COLUMN, L' ');
    std::wstring entry = L"  " + synopsis;
    const size_t width = DisplayWidth(entry);
    if (narrow || width + 1 > USAGE_COLUMN) entry += L"\n" + indent;
    else entry += std::wstring(USAGE_COLUMN - width, NO_BREAK_BLANK);
    return Wrapped(entry + explanation, columns, indent) + L"\n";
}

}  // namespace

std::wstring UsageText(const CommandTable& table, Language language, size_t columns)
{
    std::wstring text =
        Wrapped(Say<Msg::UsageHeader>(language), columns, L"  ") + L"\n\n" + Say<Msg::UsageCommands>(language) + L"\n";
    for (const HostCommandRow& row : table.commands)
        text += UsageEntry(Synopsis(table, row, language), row.usage(language), columns);
    text += L"\n" + Say<Msg::UsageOptions>(language) + L"\n";
    for (const OptionRow& row : table.options)
        text += UsageEntry(Synopsis(row, language) + OtherNames(row),
                           FormatMessageText(language, row.usage, nullptr, 0), columns);
    const std::wstring exitCodes =
        Say<Msg::UsageExitCodes>(language, std::to_wstring(EXIT_USAGE), std::to_wstring(EXIT_UNUSABLE_PLUGIN),
                                 std::to_wstring(EXIT_INTERRUPTED));
    const std::wstring reportExitCodes = Say<Msg::UsageReportExitCodes>(
        language, Decimal(EXIT_REPORT_FILE_EXISTS), Decimal(EXIT_REPORT_NAMES_A_FOLDER),
        Decimal(EXIT_REPORT_FOLDER_NOT_WRITABLE), Decimal(EXIT_REPORT_PATH_TOO_LONG),
        Decimal(EXIT_REPORT_FOLDER_MISSING), Decimal(EXIT_REPORT_BAD_NAME), Decimal(EXIT_REPORT_WRITE_FAILED));
    for (const std::wstring& paragraph :
         {Say<Msg::UsageOptionForms>(language), Say<Msg::UsagePluginPath>(language), exitCodes, reportExitCodes})
        text += L"\n" + Wrapped(paragraph, columns, L"") + L"\n";
    return text;
}

bool ParseArguments(const CommandTable& table, const std::vector<std::wstring>& words, HostArguments& parsed,
                    std::wstring& problem)
{
    const size_t commandAt = CommandWordAt(table, words);
    const HostCommandRow* command = commandAt < words.size() ? FindCommand(table, words[commandAt]) : nullptr;
    Problem first;  // the first word that is wrong; the loop goes on for --lang and --help
    const auto keep = [&first](Problem found) {
        if (!first) first = std::move(found);
    };
    std::vector<std::wstring> positional;
    for (size_t at = 0; at < words.size(); ++at) {
        const std::wstring word = words[at];
        const TypedOption typed = ReadOption(word);
        if (!typed.isOption) {
            if (at == commandAt && command == nullptr)
                keep([=](Language language) { return Say<Msg::UnknownCommand>(language, word); });
            if (at == commandAt || command == nullptr) continue;
            positional.push_back(word);
            if (positional.size() > MostPositional(command->arguments))
                keep([=](Language language) { return Say<Msg::UnexpectedArgument>(language, word); });
            continue;
        }
        const OptionRow* row = FindOption(table, typed.name);
        if (row == nullptr || (command != nullptr && !Takes(command, *row))) {
            const std::wstring name = command != nullptr ? command->name : L"";
            keep([=](Language language) {
                return name.empty() ? Say<Msg::UnknownOptionAlone>(language, word)
                                    : Say<Msg::UnknownOption>(language, name, word);
            });
            continue;
        }
        keep(TakeOption(*row, typed, words, at, parsed));
    }
    // Help is help wherever it is asked for, whatever else the line holds.
    if (parsed.help) return true;
    if (!first && commandAt == words.size())
        first = [](Language language) {
            return Say<Msg::NoCommand>(language);
        };
    if (!first) first = TakePositional(*command, positional, parsed);
    if (first) {
        problem = first(parsed.language);
        return false;
    }
    parsed.command = command;
    return true;
}

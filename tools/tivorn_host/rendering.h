// The findings of the analysis in words, in either language, through the message table: every
// printer takes a survey, or a part of one, and reads nothing itself. A printer of lines takes the
// columns they are laid out in; a phrase (a reason, a verdict) is laid out where it is printed.
#pragma once

#include "analysis.h"
#include "messages.h"
#include "survey.h"

#include <string>
#include <vector>

// The title as the plug-in reads it, on one line of at most columns (where the title allows): a long
// one keeps its start and its end, and always the last bytes the test compares; a byte no character
// stands for (a control character, the lone first byte of a split character) shows as <0D>.
std::wstring ShownTitle(Language language, const std::vector<TitleCharacter>& characters, size_t columns);

std::wstring VerdictText(Language language, Verdict verdict);
std::wstring ReasonText(Language language, const Finding& finding, unsigned codePage);

// "explorer.exe": the program file's name from its full path, or the words for an unknown program.
std::wstring ProgramName(Language language, const std::wstring& image);

// How a window's line holds its title: shortened to keep the line within its columns (on a
// console), or whole, the verdict then going on below the title when the line would be longer (in
// a file, where the title is what a reader looks for).
enum class TitleFit { Shortened, Whole };

// The window's own line after lead (the listing's "[3] ", the watch's stamp and event), with its
// program, the verdict, the marker when it is Retreive's target, and the title as fit says; where
// the line would be wider than columns, the verdict goes on a line below.
std::wstring WindowLine(Language language, const std::wstring& lead, const WindowFacts& facts, const Findings& findings,
                        bool target, size_t columns, TitleFit fit = TitleFit::Shortened);

// The window's line and the indented lines below it: a near miss's reasons, the details, and what
// it is when it is Windows' ghost of a hung window. markTarget: the marker on Retreive's target.
std::vector<std::wstring> EntryLines(Language language, const Survey& survey, size_t index, const std::wstring& lead,
                                     size_t columns, bool markTarget = true, TitleFit fit = TitleFit::Shortened);

// Whether the listing shows the window without --all: it passes, it is a near miss, or it is the
// ghost of one that does.
bool IsListed(const Survey& survey, size_t index);

// `windows`: the listed windows, the counts, where this tool runs, and the target with its warnings.
std::vector<std::wstring> ListingLines(Language language, const Survey& survey, bool all, size_t columns);

// "12 top-level windows: 1 passes the mail-client test, 1 near miss, 10 others not listed": the
// counts, the last only when unlisted is not 0.
std::wstring SummaryCounts(Language language, const Survey& survey, size_t unlisted);

// The counts and where this tool runs.
std::vector<std::wstring> SummaryLines(Language language, const Survey& survey, size_t unlisted, size_t columns);

// "Retreive would post to 0x0024003E "Inbox - Quilpen"", the title shortened to fit in columns.
std::wstring TargetText(Language language, const WindowFacts& target, size_t columns);

// Where Retreive would post and whether the command would act there.
std::vector<std::wstring> TargetLines(Language language, const Survey& survey, size_t columns);

// One warning as TargetLines says it, before it is laid out.
std::vector<std::wstring> WarningLines(Language language, const Survey& survey, Warning warning);

// A few words for a warning, for the watch's line when it no longer applies.
std::wstring WarningName(Language language, Warning warning);

std::wstring LevelName(Language language, const IntegrityLevel& level);

// "a, b, c": values in the language's list separator, each kept whole.
std::wstring ListOf(Language language, const std::vector<std::wstring>& values);

// "WinSta0\Default": the window station and desktop this tool runs on.
std::wstring DesktopName(Language language, const ToolPlace& place);

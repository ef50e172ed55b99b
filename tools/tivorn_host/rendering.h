// The findings of the analysis in words, in either language, through the message table.
#pragma once

#include "analysis.h"
#include "messages.h"
#include "session_facts.h"

#include <string>
#include <vector>

constexpr size_t LINE_COLUMNS = 120;  // a console's usual width, and what fits an editor's page

// The title as the plug-in reads it, on one line of at most columns (where the title allows): a long
// one keeps its start and its end; a byte no character stands for (a control character, the lone
// first byte of a split character) shows as <0D>.
std::wstring ShownTitle(Language language, const std::vector<TitleCharacter>& characters, size_t columns);

std::wstring VerdictText(Language language, Verdict verdict);
std::wstring ReasonText(Language language, const Finding& finding, unsigned codePage);

// The window's own line after lead (the listing's "[3] ", the watch's stamp and event), with the
// verdict, the marker when it is Retreive's target, the title shortened to fit LINE_COLUMNS.
std::wstring WindowLine(Language language, const std::wstring& lead, const WindowFacts& facts, const Findings& findings,
                        bool target);

// The indented lines below a window's line: a near miss's reasons, then the details.
std::vector<std::wstring> DetailLines(Language language, const WindowFacts& facts, const Findings& findings);

// The counts, where this tool runs, and the target with its warnings.
std::vector<std::wstring> SummaryLines(Language language, const DesktopFindings& desktop, size_t unlisted,
                                       const SessionFacts& session, const IntegrityLevel& own);
std::vector<std::wstring> TargetLines(Language language, const DesktopFindings& desktop, const IntegrityLevel& own);

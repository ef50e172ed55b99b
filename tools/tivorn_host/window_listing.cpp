#include "window_listing.h"

#include "analysis.h"
#include "console_text.h"
#include "rendering.h"
#include "session_facts.h"

#include <string>
#include <vector>

namespace {

void PrintLines(const std::vector<std::wstring>& lines)
{
    for (const std::wstring& line : lines) Print(line + L"\n");
}

// Every window read once and judged, with this tool's own integrity level to compare against.
struct Survey {
    std::vector<WindowFacts> desktop;
    std::vector<Findings> findings;
    IntegrityLevel own;
};

Survey TakeSurvey()
{
    Survey survey;
    ProcessCache processes;
    survey.desktop = ReadDesktop(processes);
    for (const WindowFacts& facts : survey.desktop) survey.findings.push_back(Analyze(facts));
    survey.own = OwnIntegrityLevel();
    return survey;
}

}  // namespace

int ListWindows(bool all, Language language)
{
    const Survey survey = TakeSurvey();
    const DesktopFindings summary = AnalyzeDesktop(survey.desktop, survey.findings, survey.own);
    size_t unlisted = 0;
    for (size_t i = 0; i < survey.desktop.size(); ++i) {
        const Findings& findings = survey.findings[i];
        if (!all && !findings.passes && !findings.nearMiss) {
            ++unlisted;
            continue;
        }
        const WindowFacts& facts = survey.desktop[i];
        const bool target = &facts == summary.target;
        Print(WindowLine(language, L"[" + std::to_wstring(i + 1) + L"] ", facts, findings, target) + L"\n");
        PrintLines(DetailLines(language, facts, findings));
    }
    PrintLines(SummaryLines(language, summary, unlisted, ReadSessionFacts(), survey.own));
    PrintLines(TargetLines(language, summary, survey.own));
    return 0;
}

void PrintTarget(Language language)
{
    const Survey survey = TakeSurvey();
    PrintLines(TargetLines(language, AnalyzeDesktop(survey.desktop, survey.findings, survey.own), survey.own));
}

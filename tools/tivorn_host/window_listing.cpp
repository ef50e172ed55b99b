/*
 * Prints a survey of the desktop taken at the call, either as the whole listing or as the lines
 * about the target alone.
 */
#include "window_listing.h"

#include "console_text.h"
#include "rendering.h"
#include "survey.h"

#include <string>
#include <vector>

namespace {

void PrintLines(const std::vector<std::wstring>& lines)
{
    for (const std::wstring& line : lines) Print(line + L"\n");
}

}  // namespace

int ListWindows(bool all, Language language)
{
    PrintLines(ListingLines(language, TakeSurvey(), all));
    return 0;
}

void PrintTarget(Language language)
{
    PrintLines(TargetLines(language, TakeSurvey()));
}

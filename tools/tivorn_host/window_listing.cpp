#include "window_listing.h"

#include "rendering.h"
#include "survey.h"

#include <string>
#include <vector>

int ListWindows(bool all, Language language, const ToolOutput& out)
{
    out.PrintLines(ListingLines(language, TakeSurvey(), all, out.columns()));
    return 0;
}

void PrintTarget(Language language, const ToolOutput& out)
{
    out.PrintLines(TargetLines(language, TakeSurvey(), out.columns()));
}

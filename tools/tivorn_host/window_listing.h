// `windows`: the desktop's top-level windows in the order Retreive tests them, with the plug-in's
// verdict on each, the near misses' reasons, the counts, and who would get the command.
#pragma once

#include "messages.h"

// The passing windows and the near misses, or every window with all; then the summary and the target.
int ListWindows(bool all, Language language);

// Where Retreive would post now and whether the command would act there: the target's handle,
// title, program and process id, and the warnings. For retrieve, before it calls the export.
void PrintTarget(Language language);

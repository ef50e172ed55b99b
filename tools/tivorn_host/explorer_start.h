// A double-click in Explorer gives the tool a console of its own, which closes when the tool ends.
#pragma once

// Whether this is the only process on its console: started from Explorer (or a shortcut), not
// from a Command Prompt, which shares its console.
bool IsAloneOnItsConsole();

// Waits until the user presses Enter (or the input ends).
void WaitForEnter();

// tivorn_host: a stand-in for the Tivorn host that loads a plug-in and drives it, to answer
// "the notifier says the mail client isn't running, but it is: why?".
#include "console_text.h"
#include "messages.h"
#include "tool_commands.h"

#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    try {
        return RunTool(std::vector<std::wstring>(argv + (argc > 0 ? 1 : 0), argv + argc));
    } catch (...) {
        PrintError(Say<Msg::OutOfMemory>(UserLanguage()) + L"\n");
        return EXIT_FAILURE;
    }
}

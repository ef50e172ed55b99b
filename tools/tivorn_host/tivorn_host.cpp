// tivorn_host: a stand-in for the Tivorn host that loads a plug-in and drives it, to answer
// "the notifier says the mail client isn't running, but it is: why?".
#include "messages.h"
#include "tool_commands.h"
#include "tool_output.h"

#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    try {
        return RunTool(std::vector<std::wstring>(argv + (argc > 0 ? 1 : 0), argv + argc));
    } catch (...) {
        try {
            ToolOutput().PrintError(Say<Msg::OutOfMemory>(UserLanguage()) + L"\n");
        } catch (...) {
            // Nothing is left to say it with.
        }
        return EXIT_FAILURE;
    }
}

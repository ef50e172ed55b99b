/*
 * Sorts at most two words into a DLL and a FILE, by ending or by position, and returns any problem
 * with the word it concerns.
 */
#include "report_arguments.h"

#include "path_names.h"

namespace {

bool EndsInDll(const std::wstring& argument)
{
    constexpr size_t SUFFIX = 4;  // ".dll"
    // The size test must come first: for a shorter word size() - SUFFIX would wrap and substr
    // throw.
    return argument.size() >= SUFFIX && SameNameIgnoringCase(argument.substr(argument.size() - SUFFIX), L".dll");
}

}  // namespace

ReportArguments ParseReportArguments(const std::vector<std::wstring>& positional)
{
    ReportArguments parsed;
    if (positional.size() > 2) {
        parsed.problem = ReportArgumentsProblem::ExtraArgument;
        parsed.word = positional[2];
        return parsed;
    }
    if (positional.size() == 2) {
        parsed.dll = positional[0];
        parsed.file = positional[1];
    } else if (positional.size() == 1) {
        (EndsInDll(positional[0]) ? parsed.dll : parsed.file) = positional[0];
    }
    // Reached only with two words, since a lone "a.dll" became the DLL above.
    if (EndsInDll(parsed.file)) {
        parsed.problem = ReportArgumentsProblem::FileNamedLikeADll;
        parsed.word = parsed.file;
    }
    return parsed;
}

// A program started from a wide command line, as Explorer or a Command Prompt starts it, in a job
// that ends it and what it started, with its input and output on pipes.
#pragma once

#include "unique_resource.h"

#include <windows.h>

#include <string>

class WideRun {
public:
    // flags for CreateProcessW (CREATE_NEW_CONSOLE: a console of its own, as Explorer gives one);
    // folder: the program's current folder, null for this process's.
    WideRun(std::wstring commandLine, DWORD flags, const wchar_t* folder = nullptr);

    bool started() const { return process_.process() != nullptr; }
    bool Running() const;

    // Collects output until it holds text (UTF-8, as ReadableHostOutput reads it) at from or after
    // it, or timeoutMs has passed; whether it came.
    bool WaitForOutput(const std::string& text, DWORD timeoutMs, size_t from = 0);

    // Writes the bytes to the program's input, as keys typed.
    void Type(const char* text);

    // Waits for the end; the exit code, 999 when it did not end in time.
    DWORD Finish(DWORD timeoutMs);

    std::string output;  // what the program wrote so far, as it wrote it

private:
    void Drain();

    UniqueHandle job_;
    UniqueProcessInformation process_;
    UniqueHandle output_;
    UniqueHandle input_;
};

// The tool beside the tests, quoted, for a wide command line.
std::wstring WideHost();

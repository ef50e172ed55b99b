// Whether a process runs as a 32- or a 64-bit program, and on which Windows. A 32-bit program on
// 64-bit Windows runs under WOW64: it sees a 32-bit world (the registry and system folder
// redirected) and cannot read a 64-bit process's modules.
#pragma once

#include <windows.h>

// The tool's own bitness, fixed when it was built.
constexpr unsigned TOOL_BITS = sizeof(void*) * 8;

struct ProcessBitness {
    bool known = false;
    unsigned bits = 0;         // 32 or 64; 0 for a machine the tool does not know
    unsigned windowsBits = 0;  // the Windows it runs on
    bool wow64 = false;        // a 32-bit program (x86 or ARM) on 64-bit Windows
    USHORT machine = 0;        // IMAGE_FILE_MACHINE_* the process runs as
    USHORT nativeMachine = 0;  // IMAGE_FILE_MACHINE_* of Windows itself
};

// 32 for IMAGE_FILE_MACHINE_I386 and the 32-bit ARM ones, 64 for AMD64, ARM64 and IA64, else 0.
unsigned MachineBits(USHORT machine);

// From IsWow64Process2's two answers: processMachine is IMAGE_FILE_MACHINE_UNKNOWN for a process
// that is not under WOW64 (an x64 program emulated on ARM64 Windows included), which then runs
// as Windows' own machine.
ProcessBitness BitnessFromMachines(USHORT processMachine, USHORT nativeMachine);

// The machine of GetNativeSystemInfo's processor architecture (PROCESSOR_ARCHITECTURE_*), or
// IMAGE_FILE_MACHINE_UNKNOWN.
USHORT MachineOfArchitecture(WORD architecture);

// Where IsWow64Process2 is missing (before Windows 10 1709): IsWow64Process's answer and the
// native architecture. WOW64 there runs x86 programs only, on x64 or IA64 Windows.
ProcessBitness BitnessFromWow64Flag(bool wow64, WORD nativeArchitecture);

// The process behind the handle (PROCESS_QUERY_LIMITED_INFORMATION suffices); not known when
// Windows does not answer.
ProcessBitness ReadProcessBitness(HANDLE process);

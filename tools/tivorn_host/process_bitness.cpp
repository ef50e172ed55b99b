#include "process_bitness.h"

#include "system_function.h"

namespace {

using IsWow64Process2Function = BOOL(WINAPI*)(HANDLE process, USHORT* processMachine, USHORT* nativeMachine);

// IsWow64Process2 from Windows 10 1709 on.
IsWow64Process2Function FindIsWow64Process2()
{
    return SystemFunction<IsWow64Process2Function>(L"kernel32.dll", "IsWow64Process2");
}

}  // namespace

unsigned MachineBits(USHORT machine)
{
    switch (machine) {
    case IMAGE_FILE_MACHINE_I386:
    case IMAGE_FILE_MACHINE_ARM:
    case IMAGE_FILE_MACHINE_THUMB:
    case IMAGE_FILE_MACHINE_ARMNT: return 32;
    case IMAGE_FILE_MACHINE_AMD64:
    case IMAGE_FILE_MACHINE_ARM64:
    case IMAGE_FILE_MACHINE_IA64: return 64;
    default: return 0;
    }
}

ProcessBitness BitnessFromMachines(USHORT processMachine, USHORT nativeMachine)
{
    ProcessBitness bitness;
    bitness.known = true;
    // I386 on AMD64 gives wow64 with 32 bits on a 64-bit Windows; UNKNOWN on AMD64 gives 64 and
    // 64, taken from the native machine.
    bitness.wow64 = processMachine != IMAGE_FILE_MACHINE_UNKNOWN;
    bitness.machine = bitness.wow64 ? processMachine : nativeMachine;
    bitness.nativeMachine = nativeMachine;
    bitness.bits = MachineBits(bitness.machine);
    bitness.windowsBits = MachineBits(nativeMachine);
    return bitness;
}

USHORT MachineOfArchitecture(WORD architecture)
{
    switch (architecture) {
    case PROCESSOR_ARCHITECTURE_INTEL: return IMAGE_FILE_MACHINE_I386;
    case PROCESSOR_ARCHITECTURE_AMD64: return IMAGE_FILE_MACHINE_AMD64;
    case PROCESSOR_ARCHITECTURE_IA64: return IMAGE_FILE_MACHINE_IA64;
    case PROCESSOR_ARCHITECTURE_ARM: return IMAGE_FILE_MACHINE_ARMNT;
    case PROCESSOR_ARCHITECTURE_ARM64: return IMAGE_FILE_MACHINE_ARM64;
    default: return IMAGE_FILE_MACHINE_UNKNOWN;
    }
}

ProcessBitness BitnessFromWow64Flag(bool wow64, WORD nativeArchitecture)
{
    return BitnessFromMachines(wow64 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_UNKNOWN,
                               MachineOfArchitecture(nativeArchitecture));
}

ProcessBitness ReadProcessBitness(HANDLE process)
{
    const IsWow64Process2Function isWow64Process2 = FindIsWow64Process2();
    if (isWow64Process2 != nullptr) {
        USHORT processMachine = IMAGE_FILE_MACHINE_UNKNOWN;
        USHORT nativeMachine = IMAGE_FILE_MACHINE_UNKNOWN;
        // A failure here is final: the older call is tried only where this function does not
        // exist.
        if (!isWow64Process2(process, &processMachine, &nativeMachine)) return {};
        return BitnessFromMachines(processMachine, nativeMachine);
    }
    BOOL wow64 = FALSE;
    if (!IsWow64Process(process, &wow64)) return {};
    SYSTEM_INFO system{};
    // GetSystemInfo would report the emulated x86 architecture to a tool that itself runs under
    // WOW64.
    GetNativeSystemInfo(&system);
    return BitnessFromWow64Flag(wow64 != FALSE, system.wProcessorArchitecture);
}

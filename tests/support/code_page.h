// Titles and message texts written as code page 932 bytes mean those characters only where the
// system's ANSI code page is 932; elsewhere the same bytes are other characters.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

// GTEST_SKIP returns from the calling function, so this has to be a macro.
#define SKIP_UNLESS_ANSI_CODE_PAGE_932()                                                                               \
    do {                                                                                                               \
        if (GetACP() != 932) GTEST_SKIP() << "needs the ANSI code page 932 (Japanese); this system's is " << GetACP(); \
    } while (0)

// The release archives, named from the project's version (the build sets QUILPEN_ARCHIVE_STEM): the
// one whose tivorn_host.exe and quilpen32.dll have this tool's bitness, and the other one.
#pragma once

#include "process_bitness.h"

constexpr wchar_t ARCHIVE_32[] = L"" QUILPEN_ARCHIVE_STEM L"-win32.zip";
constexpr wchar_t ARCHIVE_64[] = L"" QUILPEN_ARCHIVE_STEM L"-win64.zip";
constexpr const wchar_t* OWN_ARCHIVE = TOOL_BITS == 64 ? ARCHIVE_64 : ARCHIVE_32;
constexpr const wchar_t* OTHER_ARCHIVE = TOOL_BITS == 64 ? ARCHIVE_32 : ARCHIVE_64;

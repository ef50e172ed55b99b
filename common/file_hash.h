// A file's SHA-256, as `certutil -hashfile FILE SHA256` and sha256sum print it, through the
// system's own CNG provider (bcrypt.dll): what tells one build of a DLL from another.
#pragma once

#include <string>

// Lower-case hex, 64 digits; empty when the file cannot be read or the provider is missing.
std::string Sha256OfFile(const wchar_t* path);

// The owner of a string the shell allocates for its caller (SHGetKnownFolderPath's path), freed
// with CoTaskMemFree. Apart from unique_resource.h: <objbase.h>, which declares CoTaskMemFree,
// also declares a global "byte" that clashes with std::byte and with variables of that name.
#pragma once

#include "unique_resource.h"

#include <objbase.h>

using TaskMemoryText = UniqueResource<PWSTR, CoTaskMemFree>;

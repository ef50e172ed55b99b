// A job object that ends every process in it once its last handle is closed, also when the
// test program that owns the handle crashes.
#pragma once

#include "unique_resource.h"

// A new job; a name, when given, must not be taken yet, so that no stranger's processes are in it.
UniqueHandle CreateKillOnCloseJob(const char* name = nullptr);

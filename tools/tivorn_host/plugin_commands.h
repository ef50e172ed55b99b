// The commands that drive a loaded plug-in the way the Tivorn host does.
#pragma once

#include "messages.h"
#include "plugin_loader.h"

int Info(const Plugin& plugin, Language language);
int Retrieve(const Plugin& plugin, Language language);

// A test that starts from a desktop with no mail-client window on it, the plug-in loaded: a
// window left behind by another test would take the commands and the waits this one looks for.
#pragma once

#include "plugin_library.h"

#include <gtest/gtest.h>

template <typename Base = testing::Test>
class NoMailClientOnTheDesktop : public Base {
protected:
    void SetUp() override { ASSERT_NE(plugin_.Retrieve(), 0) << "a mail-client window is already on the desktop"; }
    PluginLibrary plugin_;
};

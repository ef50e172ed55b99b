#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a parameterised test after the name field of its table row.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& testInfo) const
    {
        return testInfo.param.name;
    }
};

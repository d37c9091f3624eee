// One action list of a fake unit: its source, its enabled flag and its actions.
#pragma once

#include "tools/fakeunit/FakeAction.h"

#include <string>
#include <vector>

struct CFakeActionList
{
    std::string source;
    bool enabled = true;
    std::vector<CFakeAction> actions;
};

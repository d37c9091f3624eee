// One action of an action list as a fake unit stores it; every value is text.
#pragma once

#include "tools/fakeunit/FakeTask.h"

#include <string>
#include <vector>

struct CFakeAction
{
    std::string label;
    std::string type;
    std::string colour = "0x000000";
    std::string triggerType;
    std::string triggerValue;
    std::string triggerFlank;
    std::vector<CFakeTask> tasks;
};

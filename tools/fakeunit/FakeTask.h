// One task of an action as a fake unit stores it: five texts, kept as they were sent.
#pragma once

#include <string>

struct CFakeTask
{
    std::string type;
    std::string feature;
    std::string function;
    std::string parameter0;
    std::string parameter1;
};

// The longest account of values no command carries that a file within the backup's bounds can
// give: every kind of field too long, in the places with the longest numbers.
#pragma once

#include "engine/UnitImage.h"

#include <string>

// One list of two actions with 1,023 and 1,022 tasks (2,048 items, the most a backup holds): every
// action field of both actions, and every task field of the second action's last 24 tasks, too
// long for a command.
inline std::string LongestUncarried()
{
    CUnitImage image;
    image.lists.resize(1);
    image.lists[0].actions.resize(2);
    image.lists[0].actions[0].tasks.resize(1023);
    image.lists[0].actions[1].tasks.resize(1022);
    const CUnitImage::CField tooLong{std::string(300, 'L'), "", "", false};
    for (CUnitImage::CActionImage& action : image.lists[0].actions)
    {
        for (const char* word : {"sacla", "sacty", "saccl", "sactt", "sactv", "sactf"})
        {
            action.fields[word] = tooLong;
        }
    }
    std::vector<CUnitImage::CTaskImage>& tasks = image.lists[0].actions[1].tasks;
    for (std::size_t t = tasks.size() - 24; t < tasks.size(); ++t)
    {
        tasks[t].typeCarried = false;
        for (const char* word : {"satfe", "satfu", "satp0", "satp1"})
        {
            tasks[t].fields[word] = tooLong;
        }
    }
    return image.DescribeUncarried();
}

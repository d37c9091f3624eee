// A longest account of values no command carries that a file within the backup's bounds can give:
// every kind of field that a command can cut, too long, in places with long numbers.
#pragma once

#include "engine/UnitImage.h"

#include <string>

// 1,008 lists, the last of five actions, the last of those with 1,030 tasks (2,043 items of the
// 2,048 a backup holds): every action field of the five actions, and every task field of the last
// 24 tasks, too long for a command. (The settings and a list's enabled flag are never too long:
// the file gives them as numbers.)
inline std::string LongestUncarried()
{
    CUnitImage image;
    image.lists.resize(1008);
    CUnitImage::CListImage& last = image.lists.back();
    last.actions.resize(5);
    last.actions.back().tasks.resize(1030);
    const CUnitImage::CField tooLong{std::string(300, 'L'), "", "", false};
    for (CUnitImage::CActionImage& action : last.actions)
    {
        for (const char* word : {"sacla", "sacty", "saccl", "sactt", "sactv", "sactf"})
        {
            action.fields[word] = tooLong;
        }
    }
    std::vector<CUnitImage::CTaskImage>& tasks = last.actions.back().tasks;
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

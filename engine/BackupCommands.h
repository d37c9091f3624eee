// The restore's commands and the summary of a checked backup file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/BackupSummary.h"

class TiXmlDocument;
class TiXmlElement;

class CBackupCommands
{
public:
    // The commands of a parsed document, their texts whole (the restore's work cuts them to what
    // a command can carry when queueing: CUnitImage::Carried); false when it has not one "backup"
    // root, is no file Save could have written (CBackupCheck) or holds more lists, actions or
    // tasks than the bounds, with the cause in `error` when given. `summary` gets what it holds
    // (its fingerprint and time excepted).
    static bool GetCommands(const TiXmlDocument& document, std::vector<std::string>& commands,
                            std::string* error = nullptr, CBackupSummary* summary = nullptr);

    // The parts of a restore, appended to `commands`; nothing for a null element.
    static void RestoreSettings(const TiXmlElement* settings, std::vector<std::string>& commands);
    // What the action lists of a restore hold, for the bounds.
    struct CItemCount
    {
        std::uint32_t items = 0;    // lists, actions and tasks
        std::uint32_t largest = 0;  // most actions of one list, or tasks of one action
        std::uint32_t actions = 0;
        std::uint32_t tasks = 0;
    };
    // The lists of one "actions" element are numbered from `firstList`; returns the number after
    // its last list, so that a second "actions" element goes on counting. `count` adds up what
    // was read.
    static unsigned RestoreActionLists(const TiXmlElement* actions, std::vector<std::string>& commands,
                                       unsigned firstList = 0, CItemCount* count = nullptr);
    // Scene labels ("sscla"); the restore does not use it.
    static void RestoreScenes(const TiXmlElement* scenes, std::vector<std::string>& commands);
};

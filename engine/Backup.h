// Backup of a unit's settings and action lists to an XML file, and their restore as set commands.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

class CEngine;
class CVind;
class TiXmlDocument;
class TiXmlElement;

// The file is "backup.xml" in the data folder's "Backups"; each backup replaces it. A restore
// turns it into set commands on the unit's queue and reads nothing back. Engine thread only.
// Without an absolute data folder nothing is read, written or created.
class CBackup
{
public:
    static const char* const kFolderName;  // "Backups"
    static const char* const kFileName;    // "backup.xml"
    // Longest command built from numbers and a text; a longer text is cut.
    static const std::size_t kMaxFormattedCommandLength = 255;
    // Deepest nesting of elements a restore reads (a backup nests six deep): the XML library
    // parses by recursion, so a deeper file is refused before it is parsed.
    static const std::size_t kMaxNestingDepth = 16;

    // Makes the folder when it is missing. Also makes sure the XML reader keeps the white space
    // of element texts (the engine has switched it off already when it runs).
    CBackup();
    CBackup(const CBackup&) = delete;
    CBackup& operator=(const CBackup&) = delete;

    // Writes the unit's settings and action lists, read under the unit's lock. The result is
    // logged with the file's path. True when the file was written; a failed write keeps the
    // previous file and asks the front end for the failure sound through the unit.
    bool Save(CVind& unit);
    // Reads the file and queues its commands on the unit: "samcl", then the settings and the
    // action lists in the order of the file. A file that is missing or does not read is logged,
    // nothing is queued and the failure sound is asked for; so is a command the unit's full queue
    // refuses (the rest is not queued). Returns the number of commands queued.
    std::size_t Restore(CVind* unit);

    // The commands that a restore of the file would queue, in order; false (and no commands)
    // when the file is missing, does not read, nests deeper than kMaxNestingDepth or has no
    // "backup" root, with the cause in `error`.
    bool ReadCommands(std::vector<std::string>& commands, std::string& error) const;
    // The commands of a parsed document; false when it has no "backup" root.
    static bool GetCommands(const TiXmlDocument& document, std::vector<std::string>& commands);

    // The parts of a restore, appended to `commands`; nothing for a null element.
    static void RestoreSettings(const TiXmlElement* settings, std::vector<std::string>& commands);
    // The lists of one "actions" element are numbered from `firstList`; returns the number after
    // its last list, so that a second "actions" element goes on counting.
    static unsigned RestoreActionLists(const TiXmlElement* actions, std::vector<std::string>& commands,
                                       unsigned firstList = 0);
    // Scene labels ("sscla"); the restore does not use it.
    static void RestoreScenes(const TiXmlElement* scenes, std::vector<std::string>& commands);

    // The parts of a backup; the caller holds the unit's lock.
    static void WriteSettings(TiXmlElement* settings, const CVind& unit);
    static void WriteActionLists(TiXmlElement* actions, const CVind& unit);

    // The backup file's path; empty without an absolute data folder.
    boost::filesystem::path GetFilePath() const;
    boost::filesystem::path GetFolder() const { return mFolder; }

private:
    static void ReportFolderError();
    // Save without the failure sound.
    bool Write(CVind& unit);

    boost::filesystem::path mFolder;
};

// Backup of a unit's settings and action lists to an XML file, and their restore as set commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

#include "engine/Vind.h"

class CEngine;
class TiXmlDocument;
class TiXmlElement;

// The file is "backup.xml" in the data folder's "Backups"; each backup replaces it. A restore
// turns it into set commands that the unit sends, confirms and checks (CVind::StartRestore).
// Engine thread only.
// Without an absolute data folder nothing is read, written or created.
class CBackup
{
public:
    static const char* const kFolderName;  // "Backups"
    static const char* const kFileName;    // "backup.xml"
    // The root's "device" of every backup: the kind of unit (CVind::GetTypeName) it restores to.
    static const char* const kDeviceName;  // "Kalvind"
    // Longest command built from numbers and a text; a longer text is cut.
    static const std::size_t kMaxFormattedCommandLength = 255;
    // Deepest nesting of elements a restore reads (a backup nests six deep): the XML library
    // parses by recursion, so a deeper file is refused before it is parsed.
    static const std::size_t kMaxNestingDepth = 16;

    // A restore takes what a download can bring in from a unit, and so what a backup can hold:
    // at most kMaxDownloadCount lists, actions of a list and tasks of an action, and
    // kMaxDownloadItems of them in all. A file beyond is refused whole, before "samcl".
    static constexpr std::uint32_t kMaxCount = CVind::kMaxDownloadCount;
    static constexpr std::uint32_t kMaxItems = CVind::kMaxDownloadItems;
    // Elements of a backup: the root, "settings" and its seven values, "actions", "scenes";
    // one per list, three per action ("action", "trigger", "tasks"), one per task.
    static constexpr std::size_t kMaxElements = 11 + 3 * std::size_t(kMaxItems);
    // Longest file a backup can be: every list, action and task holds at most five texts and the
    // settings seven; a text is at most one reply datagram long and each of its bytes takes at
    // most six in the file ("&quot;"); each element adds its name, attribute names and
    // indentation. A quarter more for margin. A larger file is refused before it is read.
    static constexpr std::uintmax_t kMaxTextBytes = CVind::kReceiveBufferBytes;
    static constexpr std::uintmax_t kMaxEscapedByteLength = 6;
    static constexpr std::uintmax_t kElementBytes = 256;
    static constexpr std::uintmax_t kMaxFileBytes =
        (kMaxElements * kElementBytes + (5 * std::uintmax_t(kMaxItems) + 7) * kMaxTextBytes * kMaxEscapedByteLength)
        * 5 / 4;

    // Makes the folder when it is missing. Also makes sure the XML reader keeps the white space
    // of element texts (the engine has switched it off already when it runs).
    CBackup();
    // The backup file's path in the data folder; empty without an absolute data folder.
    static boost::filesystem::path FilePath();
    // Removes what a backup interrupted for good (the program ended during the write) left
    // beside the file: "backup.xml.<process>-<number>.tmp" of a process that no longer runs,
    // nothing else (another copy of the program may be writing its own). Returns how many.
    // Called once when the engine starts.
    std::size_t RemoveStaleTemporaryFiles() const;
    CBackup(const CBackup&) = delete;
    CBackup& operator=(const CBackup&) = delete;

    // Writes the unit's settings and action lists as the unit object holds them, read under the
    // unit's lock (a backup request calls it once the unit has been read whole, see
    // CVind::StartBackup). The result is logged with the file's path. True when the file was written; a failed write keeps the
    // previous file and reports the failure and its reason to the front end through the unit.
    bool Save(CVind& unit);
    // Reads the file and hands its commands to the unit, which sends them whole and in order:
    // "samcl", then the settings and the action lists in the order of the file; a second
    // restore or a backup of the unit meanwhile is refused and told. A file that is
    // missing, too large, does not read or holds more than a unit can is refused before anything
    // is sent: logged, and the reason reported to the front end. Returns the number of commands
    // handed over.
    std::size_t Restore(CVind* unit);

    // The commands that a restore of the file would queue, in order; false (and no commands)
    // when the file is missing, larger than kMaxFileBytes, does not read, nests deeper than
    // kMaxNestingDepth, holds more than kMaxElements elements or more lists, actions or tasks
    // than the bounds above, or has no "backup" root, with the cause in `error` (in the
    // operator's words).
    bool ReadCommands(std::vector<std::string>& commands, std::string& error) const;
    // The commands of a parsed document; false when it has no "backup" root, is no file Save could
    // have written (CheckAsWritten) or holds more lists, actions or tasks than the bounds, with
    // the cause in `error` when given.
    static bool GetCommands(const TiXmlDocument& document, std::vector<std::string>& commands,
                            std::string* error = nullptr);

    // True when Save could have written the file whose root this is: it names this kind of unit
    // as its device, has a "settings" and an "actions" element (an empty one for a unit without
    // lists), and holds a number or nothing where the unit gives numbers ("memories"; the
    // trigger's and the action's type, value and flank; every value of a task). Otherwise false
    // with the cause in `error` (in the operator's words) when given: a hand-edited file that
    // would wipe the unit's lists and send nothing back, or send what no unit takes.
    static bool CheckAsWritten(const TiXmlElement& root, std::string* error = nullptr);

    // The parts of a restore, appended to `commands`; nothing for a null element.
    static void RestoreSettings(const TiXmlElement* settings, std::vector<std::string>& commands);
    // What the action lists of a restore hold, for the bounds.
    struct CItemCount
    {
        std::uint32_t items = 0;    // lists, actions and tasks
        std::uint32_t largest = 0;  // most actions of one list, or tasks of one action
    };
    // The lists of one "actions" element are numbered from `firstList`; returns the number after
    // its last list, so that a second "actions" element goes on counting. `count` adds up what
    // was read.
    static unsigned RestoreActionLists(const TiXmlElement* actions, std::vector<std::string>& commands,
                                       unsigned firstList = 0, CItemCount* count = nullptr);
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
    // Save without the failure report; `reason` says why it failed, in the operator's words.
    bool Write(CVind& unit, std::string& reason);

    boost::filesystem::path mFolder;
};

// Backup of a unit's settings and action lists to an XML file, as CBackupFormat describes it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

class CVind;
class TiXmlElement;

// The file is "backup.xml" in the data folder's "Backups"; each backup replaces it. A restore
// reads it through CBackupReader (CBackupFile). Engine thread. Without an absolute data folder
// nothing is written or created.
class CBackup
{
public:
    static const char* const kFolderName;  // "Backups"
    static const char* const kFileName;    // "backup.xml"
    // Makes the folder when it is missing. Also makes sure the XML reader keeps the white space
    // of element texts (the engine has switched it off already when it runs).
    CBackup();
    // The backup file's path in the data folder; empty without an absolute data folder.
    static boost::filesystem::path FilePath();
    // What a backup that failed left in the file's place, in the operator's words: "The backup
    // file from before is kept" or "No backup file was written".
    static std::string DescribeFileLeft();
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
    // The lines of the file Save writes, for the firmware version and "settings" and "actions"
    // elements filled by WriteSettings and WriteActionLists (taken over, deleted with the
    // document): the root and its attributes added, every text encoded (CBackupText).
    static bool PrintLines(const std::string& firmware, TiXmlElement* settings, TiXmlElement* actions,
                           std::vector<std::string>& lines);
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

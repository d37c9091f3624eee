// What a backup file holds, as the engine answers it before a restore is confirmed: the unit it
// was taken from, when it was written, its counts, and a fingerprint of the file's bytes that
// the confirmed restore request names. Plain value; travels to the front end as one text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CBackupSummary
{
    // The file's size, modification time and a digest of its bytes; opaque to the front end,
    // which hands it back in the restore request. Equal fingerprints: the same file.
    std::string fingerprint;
    // The file's modification time, local, "2026-12-15 15:57:26".
    std::string writtenAt;
    // False for a file without "settings": its restore leaves the unit's label, memories and
    // duplicate flag as they are.
    bool hasSettings = false;
    // The unit the backup was taken from, as the file's "settings" give it (empty without).
    std::string label;
    std::string ip;
    std::uint32_t lists = 0;
    std::uint32_t actions = 0;
    std::uint32_t tasks = 0;
    // The file's values that no command carries whole, in the operator's words, empty when every
    // one is carried: "1 action label is longer than a command can carry (list 1, action 1)"
    // (CUnitImage::DescribeUncarried). A restore leaves them cut on the unit. At most
    // kMaxUncarriedBytes: a file within the restore's bounds names no more.
    std::string uncarried;
    static constexpr std::size_t kMaxUncarriedBytes = 2048;

    // The unit the backup was taken from and when: "Stage 2 (10.77.0.11), written
    // 2026-12-15 15:57:52"; "a backup without settings, written …" without settings.
    std::string Describe() const;

    // One text for the message argument; Parse takes exactly what ToText gives back (any bytes in
    // the texts) and refuses anything else, leaving the summary unchanged. Without uncarried
    // values the text is the eight fields it always was; with them a ninth follows.
    std::string ToText() const;
    bool Parse(const std::string& text);

    bool operator==(const CBackupSummary& other) const;
    bool operator!=(const CBackupSummary& other) const { return !(*this == other); }
};

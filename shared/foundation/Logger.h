// The system's log: keeps stamped lines in memory and rewrites a dated file in the data folder's "Logs".
#pragma once

#include "shared/foundation/LogLevel.h"
#include "shared/foundation/LogLine.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

class CMessage;
class CMutexCell;

// Every component hands the logger a sender name and a text. The lines are
// stamped with the wall clock's time of day and kept in memory; the file is
// written whole by the timed save (CLogger::Update), when the buffer grows past
// kMaxLines (the logger then goes on in a new file) and at destruction.
// A save that fails keeps its lines, which the next save writes.
// With no data folder (empty gDataDirectory) the logger writes nothing.
// Safe to use from any thread; CLogger::Update only from one.
class CLogger
{
public:
    // More lines than this in memory make the logger go on in a new file.
    static constexpr size_t kMaxLines = 4096;
    // Frame time between two timed saves.
    static constexpr float kSaveIntervalSeconds = 300.0f;
    // Log files older than this many calendar days are deleted.
    static constexpr int kMaxFileAgeDays = 14;

    explicit CLogger(TLogLevel level);
    ~CLogger();

    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    // Adds one line when level is at most the logger's level.
    void Log(const std::string& sender, const std::string& text, TLogLevel level);
    // The timed save, called once per GUI tick with the tick's period.
    void Update(float elapsedSeconds);
    // Changes the level and logs the change.
    void SetLevel(TLogLevel level);
    TLogLevel GetLevel() const { return mLevel.load(); }

    // One line tracing a message on its way to or from the front end's proxy.
    void LogToProxy(const CMessage& message, TLogLevel level);
    void LogFromProxy(const CMessage& message, TLogLevel level);

    // Name of the current file without folder; empty when no file is written.
    std::string GetFileName() const;
    // The data folder's "Logs"; empty when no file is written.
    std::string GetLogsFolder() const;
    // Lines of the current file kept in memory, oldest first.
    std::vector<CLogLine> GetLines() const;
    // True while lines wait to be written.
    bool IsDirty() const;

private:
    void Append(const std::string& sender, const std::string& text, TLogLevel level);
    void LogTrace(const CMessage& message, TLogLevel level, bool toProxy);
    bool Save();
    bool Rotate();
    void NewFile();
    void RemoveOldFiles();
    void CreateFileName();

    bool mDirty;
    std::string mFileName;
    std::string mLogsFolder;
    CMutexCell* mMutex;
    std::vector<CLogLine> mBuffer;
    std::atomic<TLogLevel> mLevel;
    bool mWritesFiles;
    bool mFailureReported;
    bool mSaving;             // a save is writing the file
    size_t mNextRotation;     // buffer size at which a rotation is tried next
    float mSaveTimerSeconds;  // frame time summed since the last timed save
};

// The one logger of the program; null while there is none. Log only while it is set.
extern CLogger* gLogger;

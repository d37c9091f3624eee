// The system's log: keeps stamped lines in memory and rewrites a dated file in the data folder's "Logs".
#pragma once

#include "shared/foundation/LogLevel.h"
#include "shared/foundation/LogLine.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CMessage;
class CMutexCell;

// Every component hands the logger a sender name and a text. The lines are
// stamped with the wall clock's time of day and kept in memory; the file is
// written whole by the timed save (CLogger::Update), when the buffer grows past
// kMaxLines (the logger then goes on in a new file) and at destruction.
// A save that fails keeps its lines, which the next save writes.
// With no data folder (empty gDataDirectory) the logger writes nothing. At start it
// removes the temporary files of saves whose process ended during the write.
// Safe to use from any thread; CLogger::Update only from one.
//
// Log never touches the disk: it appends under the buffer's lock, which no
// file work holds. Saves run under a lock of their own and copy out only the
// lines they have not formatted yet. The line that makes a file too long marks
// where the file ends; the logger's own thread then writes that file and picks
// the next one, so a thread that logs while holding its own locks never waits
// for the disk.
class CLogger
{
public:
    // More lines than this in memory make the logger go on in a new file.
    static constexpr size_t kMaxLines = 4096;
    // Frame time between two timed saves.
    static constexpr float kSaveIntervalSeconds = 300.0f;
    // Log files older than this many calendar days are deleted.
    static constexpr int kMaxFileAgeDays = 14;

    // Writes the lines as the whole file at the path; false when it could not.
    typedef std::function<bool(const std::string& path, const std::vector<std::string>& lines)> TWriter;

    // The writer defaults to WriteLinesToFile; tests pass their own.
    explicit CLogger(TLogLevel level, TWriter writer = TWriter());
    ~CLogger();

    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    // Adds one line when level is at most the logger's level.
    void Log(const std::string& sender, const std::string& text, TLogLevel level);
    // The timed save, called once per GUI tick with the tick's period.
    void Update(float elapsedSeconds);
    // Writes the lines not written yet now, from any thread: the quit path calls it first, so
    // that a second quit signal, which ends the process at once, finds the run's log on disk.
    void Save();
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
    // Lines in memory, oldest first: those of the current file, and before them
    // those of a full file that the logger's thread has not written yet.
    std::vector<CLogLine> GetLines() const;
    // True while lines wait to be written.
    bool IsDirty() const;

private:
    enum class ETail
    {
        Skip,      // full files only
        IfDirty,   // then the current file when lines were added
        Always,    // then the current file
    };

    void Append(const std::string& sender, const std::string& text, TLogLevel level);
    void LogTrace(const CMessage& message, TLogLevel level, bool toProxy);
    void MarkFileEnd();
    void WritePending(ETail tail, bool retryFailedRotation);
    bool WriteFile(const std::string& name);
    void RunWriterThread();
    std::string NewFile();
    void RemoveOldFiles();
    std::string CreateFileName();

    // Guarded by mMutex.
    bool mDirty;
    std::string mFileName;
    std::vector<CLogLine> mBuffer;
    std::deque<size_t> mFileEnds;  // buffer positions where a full file ends, oldest first
    size_t mFileLines;             // lines of the current file, counting a pending first line
    size_t mNextRotation;          // file size at which a rotation is tried next
    CMutexCell* mMutex;

    // Guarded by mSaveMutex, taken before mMutex.
    std::vector<std::string> mFormatted;  // the texts of the buffer's first lines
    bool mFailureReported;
    CMutexCell* mSaveMutex;

    std::string mLogsFolder;
    bool mWritesFiles;
    std::atomic<TLogLevel> mLevel;
    TWriter mWriter;
    float mSaveTimerSeconds;  // frame time summed since the last timed save

    std::thread mWriterThread;
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    bool mWakeRequested;
    bool mStopWriter;
};

// The one logger of the program; null while there is none. Log only while it is set.
extern CLogger* gLogger;

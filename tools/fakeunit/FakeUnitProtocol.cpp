// The unit side of the command protocol: poll queries, set commands, action-list queries,
// restore commands and the firmware upload, each applied to a fake unit's state.
#include "tools/fakeunit/FakeUnitProtocol.h"

#include "tools/fakeunit/FakeAddress.h"

#include <cstdarg>
#include <cstdio>

// The identify keyword; a discovery datagram counts as an identify request only when its bytes
// equal this text exactly, with nothing after it.
const char* const CFakeUnitProtocol::kIdentifyKeyword = "kelmar_identify";

// Reads the argument of a command: decimal numbers separated by one blank, then a text to the end.
struct CFakeArgumentReader
{
    const std::string& text;
    // Index of the next unread character in `text`; each reader method advances it only past what
    // it accepted.
    size_t pos;

    // Accumulates decimal digits from `pos` and returns false when no digit was read, so "" or "
    // 5" fails while "12 3" reads 12 and leaves `pos` on the blank.
    bool Number(unsigned& value)
    {
        size_t start = pos;
        unsigned long long result = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
        {
            result = result * 10 + static_cast<unsigned>(text[pos] - '0');
            // The total is kept in 64 bits and checked after each digit, so a value above
            // 4294967295 fails instead of wrapping; `pos` then stays on the offending digit.
            if (result > 0xFFFFFFFFull)
            {
                return false;
            }
            ++pos;
        }
        value = static_cast<unsigned>(result);
        return pos > start;
    }

    bool Blank()
    {
        if (pos < text.size() && text[pos] == ' ')
        {
            ++pos;
            return true;
        }
        return false;
    }

    bool AtEnd() const
    {
        return pos == text.size();
    }

    // The text after the numbers: empty at the end, else after exactly one blank.
    bool Text(std::string& value)
    {
        // An argument that ends right after the numbers yields an empty text, so "0 1" and "0 1 "
        // differ: the first gives "", the second gives "" after consuming the blank.
        if (AtEnd())
        {
            value.clear();
            return true;
        }
        if (!Blank())
        {
            return false;
        }
        value = text.substr(pos);
        pos = text.size();
        return true;
    }

    // Numbers separated by blanks, nothing after them.
    bool Numbers(unsigned* values, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Blanks are required only between numbers; leading or doubled blanks fail. The caller
            // decides whether anything may follow, by checking AtEnd or calling Text.
            if ((i > 0 && !Blank()) || !Number(values[i]))
            {
                return false;
            }
        }
        return true;
    }
};

// Text fields of an action and of a task by the command words that read and write them.
struct CFakeFieldTables
{
    // Returns a pointer to the CFakeAction member that a query or set word addresses, so reading
    // and writing share one table; nullptr for any other word, including "sacad".
    static std::string CFakeAction::*ActionField(const std::string& word)
    {
        static const struct
        {
            const char* query;
            const char* set;
            std::string CFakeAction::*field;
        } table[] = {
            {"gacla", "sacla", &CFakeAction::label},
            {"gacty", "sacty", &CFakeAction::type},
            {"gaccl", "saccl", &CFakeAction::colour},
            {"gactt", "sactt", &CFakeAction::triggerType},
            {"gactv", "sactv", &CFakeAction::triggerValue},
            {"gactf", "sactf", &CFakeAction::triggerFlank},
        };
        for (const auto& entry : table)
        {
            if (word == entry.query || word == entry.set)
            {
                return entry.field;
            }
        }
        return nullptr;
    }

    // Task type is written only when the task is added ("sacad"), so "satty" does not exist.
    static std::string CFakeTask::*TaskField(const std::string& word)
    {
        static const struct
        {
            const char* query;
            const char* set;
            std::string CFakeTask::*field;
        } table[] = {
            {"gatty", "", &CFakeTask::type},
            {"gatfe", "satfe", &CFakeTask::feature},
            {"gatfu", "satfu", &CFakeTask::function},
            {"gatp0", "satp0", &CFakeTask::parameter0},
            {"gatp1", "satp1", &CFakeTask::parameter1},
        };
        for (const auto& entry : table)
        {
            // The empty set entry is skipped so only "gatty" reaches the type field; without the
            // check an empty word would also match it.
            if (word == entry.query || (entry.set[0] != '\0' && word == entry.set))
            {
                return entry.field;
            }
        }
        return nullptr;
    }
};

static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats into a 128-byte buffer; longer output is cut to 127 characters by vsnprintf.
static std::string Format(const char* format, ...)
{
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// Each Find helper returns nullptr for an out-of-range index at any level, so callers reject the
// command instead of growing the lists.
static CFakeActionList* FindList(CFakeUnitState& state, unsigned list)
{
    return list < state.actionLists.size() ? &state.actionLists[list] : nullptr;
}

static CFakeAction* FindAction(CFakeUnitState& state, unsigned list, unsigned action)
{
    CFakeActionList* found = FindList(state, list);
    return found && action < found->actions.size() ? &found->actions[action] : nullptr;
}

static CFakeTask* FindTask(CFakeUnitState& state, unsigned list, unsigned action, unsigned task)
{
    CFakeAction* found = FindAction(state, list, action);
    return found && task < found->tasks.size() ? &found->tasks[task] : nullptr;
}

// Reads exactly `count` decimal digits.
static bool Digits(const std::string& text, size_t pos, size_t count, unsigned& value)
{
    // Fails when the range runs past the text or holds a non-digit; `value` may be partly written
    // on failure, but callers then discard it.
    if (pos + count > text.size())
    {
        return false;
    }
    value = 0;
    for (size_t i = pos; i < pos + count; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
        {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

static bool ParseDate(const std::string& text, CFakeUnitState& state)
{
    unsigned year, month, day;
    // Accepts only "YYYY-MM-DD", for example "2020-03-07"; month must be 1 to 12 and day 1 to 31,
    // with no check against the month's length. The state is written only after every check
    // passes.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text, 0, 4, year)
        || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) || month < 1 || month > 12 || day < 1
        || day > 31)
    {
        return false;
    }
    state.year = year;
    state.month = month;
    state.day = day;
    return true;
}

static bool ParseTime(const std::string& text, CFakeUnitState& state)
{
    unsigned hours, minutes, seconds;
    // Accepts only "HH:MM:SS" with hours 0 to 23 and minutes and seconds 0 to 59; the state is
    // untouched on failure.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !Digits(text, 0, 2, hours)
        || !Digits(text, 3, 2, minutes) || !Digits(text, 6, 2, seconds) || hours > 23 || minutes > 59
        || seconds > 59)
    {
        return false;
    }
    state.hours = hours;
    state.minutes = minutes;
    state.seconds = seconds;
    return true;
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

static bool ParseMac(const std::string& text, CFakeUnitState& state)
{
    // Expects six hex pairs in either case joined by colons, such as "0a:1B:2c:3D:4e:5F"; the
    // bytes are built in a local array and copied to the state only when all six parse.
    if (text.size() != 17)
    {
        return false;
    }
    std::array<uint8_t, 6> mac;
    for (size_t i = 0; i < 6; ++i)
    {
        int high = HexDigit(text[i * 3]);
        int low = HexDigit(text[i * 3 + 1]);
        if (high < 0 || low < 0 || (i < 5 && text[i * 3 + 2] != ':'))
        {
            return false;
        }
        mac[i] = static_cast<uint8_t>(high * 16 + low);
    }
    state.mac = mac;
    return true;
}

static bool ParseUnsigned(const std::string& text, unsigned& value)
{
    CFakeArgumentReader reader{text, 0};
    // Requires the whole text to be one number, so "12" passes and "12 " or "" fail.
    return reader.Number(value) && reader.AtEnd();
}

static bool ParseFlag(const std::string& text, bool& value)
{
    if (text != "0" && text != "1")
    {
        return false;
    }
    value = text == "1";
    return true;
}

// The caller must ensure that pos + count bytes exist. Byte i is shifted by 8 * i, so bytes 0x34
// 0x12 read as 0x1234.
static uint32_t ReadLittleEndian(const std::string& bytes, size_t pos, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
    {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
    }
    return value;
}

// Poll queries: the reply value of a property, or false when the word is not one.
static bool AnswerPollQuery(const CFakeUnitState& state, const std::string& word, std::string& value)
{
    // The reply is the word followed directly by the value with no separator, so a unit with 8
    // memories answers "gseme" with "gseme8". "gamco" reports the number of action lists.
    if (word == "gtoem")
        value = Format("%u", state.oem);
    else if (word == "gverf")
        value = CFakeUnitState::FormatVersion(state.firmwareVersion);
    else if (word == "gverp")
        value = CFakeUnitState::FormatVersion(state.pcbVersion);
    else if (word == "gmaca")
        value = Format("%02X:%02X:%02X:%02X:%02X:%02X", state.mac[0], state.mac[1], state.mac[2], state.mac[3],
                       state.mac[4], state.mac[5]);
    else if (word == "gsubn")
        value = CFakeAddress::Format(state.subnetMask);
    else if (word == "gdate")
        value = Format("%04u-%02u-%02u", state.year, state.month, state.day);
    else if (word == "gtime")
        value = Format("%02u:%02u:%02u", state.hours, state.minutes, state.seconds);
    else if (word == "glabl")
        value = state.label;
    else if (word == "gpser")
        value = Format("%u", state.pcbSerial);
    else if (word == "gseme")
        value = Format("%u", state.memories);
    else if (word == "gsedu")
        value = state.duplicate ? "1" : "0";
    else if (word == "gseup")
        value = Format("%u", unsigned(state.seup));
    else if (word == "gseop")
        value = Format("%u", unsigned(state.seop));
    else if (word == "gsela")
        value = Format("%g", double(state.sela));
    else if (word == "gselo")
        value = Format("%g", double(state.selo));
    else if (word == "gseut")
        value = Format("%d", int(state.seut));
    else if (word == "gamco")
        value = Format("%u", unsigned(state.actionLists.size()));
    else
        return false;
    return true;
}

// Action-list queries ("ga.." words and "gscla").
static TFakeHandling AnswerListQuery(CFakeUnitState& state, const std::string& word, const std::string& argument,
                                     std::string& reply)
{
    CFakeArgumentReader reader{argument, 0};
    unsigned index[3] = {0, 0, 0};
    // List, action and task queries echo the word and the indices before the value, so "galco2"
    // with two actions answers "galco2 2"; a malformed argument or unknown index rejects the
    // query.
    if (word == "galso" || word == "galen" || word == "galco")
    {
        CFakeActionList* list = reader.Numbers(index, 1) && reader.AtEnd() ? FindList(state, index[0]) : nullptr;
        if (!list)
            return FAKE_REJECTED;
        reply = word + Format("%u ", index[0]);
        if (word == "galso")
            reply += list->source;
        else if (word == "galen")
            reply += list->enabled ? "1" : "0";
        else
            reply += Format("%u", unsigned(list->actions.size()));
        return FAKE_ANSWERED;
    }
    std::string CFakeAction::*actionField = CFakeFieldTables::ActionField(word);
    if (actionField || word == "gacco")
    {
        CFakeAction* action =
            reader.Numbers(index, 2) && reader.AtEnd() ? FindAction(state, index[0], index[1]) : nullptr;
        if (!action)
            return FAKE_REJECTED;
        reply = word + Format("%u %u ", index[0], index[1]);
        // "gacco" has no table entry, so a null field pointer selects the task count instead of a
        // text field.
        reply += actionField ? action->*actionField : Format("%u", unsigned(action->tasks.size()));
        return FAKE_ANSWERED;
    }
    if (std::string CFakeTask::*taskField = CFakeFieldTables::TaskField(word))
    {
        CFakeTask* task =
            reader.Numbers(index, 3) && reader.AtEnd() ? FindTask(state, index[0], index[1], index[2]) : nullptr;
        if (!task)
            return FAKE_REJECTED;
        reply = word + Format("%u %u %u ", index[0], index[1], index[2]) + task->*taskField;
        return FAKE_ANSWERED;
    }
    if (word == "gscla")
    {
        // Scene labels are only read and overwritten here and by "sscla", never added, so an index
        // must already exist in sceneLabels.
        if (!reader.Numbers(index, 1) || !reader.AtEnd() || index[0] >= state.sceneLabels.size())
            return FAKE_REJECTED;
        reply = word + Format("%u ", index[0]) + state.sceneLabels[index[0]];
        return FAKE_ANSWERED;
    }
    return FAKE_REJECTED;
}

// Unit settings set by the front end's requests and by a restore.
static bool ApplySetting(CFakeUnitState& state, const std::string& word, const std::string& argument, bool& known)
{
    // `known` tells HandleCommand whether the word belongs to this function; it stays true for a
    // recognised word even when its argument fails, so ApplyListCommand is not tried for it.
    known = true;
    unsigned number = 0;
    if (word == "slabl")
    {
        state.label = argument;
        return true;
    }
    if (word == "sdate")
        return ParseDate(argument, state);
    if (word == "stime")
        return ParseTime(argument, state);
    if (word == "sipad")
        return CFakeAddress::Parse(argument, state.ip);
    if (word == "ssubn")
        return CFakeAddress::Parse(argument, state.subnetMask);
    if (word == "smaca")
        return ParseMac(argument, state);
    if (word == "spser" && ParseUnsigned(argument, number))
    {
        state.pcbSerial = number;
        return true;
    }
    if (word == "stoem")
    {
        bool flag = false;
        if (!ParseFlag(argument, flag))
            return false;
        state.oem = flag ? 1 : 0;
        return true;
    }
    if (word == "sseme" && ParseUnsigned(argument, number))
    {
        state.memories = number;
        return true;
    }
    if (word == "ssedu")
        return ParseFlag(argument, state.duplicate);
    if (word == "blink" && argument.empty())
    {
        ++state.blinkCount;
        return true;
    }
    if (word == "fadef" && argument.empty())
    {
        ++state.factoryDefaultsCount;
        return true;
    }
    // These four words reach here only when their argument was wrong (a non-number, or any
    // argument for "blink" and "fadef"), so they are marked known and rejected rather than passed
    // on.
    known = word == "spser" || word == "sseme" || word == "blink" || word == "fadef";
    return false;
}

// Restore commands that rebuild the action lists and scene labels.
static bool ApplyListCommand(CFakeUnitState& state, const std::string& word, const std::string& argument,
                             bool& known)
{
    known = true;
    CFakeArgumentReader reader{argument, 0};
    unsigned index[3] = {0, 0, 0};
    std::string text;
    if (word == "samcl")
    {
        if (!argument.empty())
            return false;
        state.actionLists.clear();
        ++state.clearListsCount;
        return true;
    }
    // "samad" takes the whole argument, even an empty one, as the new list's source; the list gets
    // the next index, so restoring lists in order rebuilds their numbering.
    if (word == "samad")
    {
        CFakeActionList list;
        list.source = argument;
        state.actionLists.push_back(list);
        return true;
    }
    if (word == "salen")
    {
        bool enabled = false;
        // Expects "<list> <flag>" where the flag is exactly "0" or "1", as in "3 1"; anything
        // after the flag makes ParseFlag fail.
        CFakeActionList* list = reader.Numbers(index, 1) && reader.Blank() && ParseFlag(argument.substr(reader.pos), enabled)
                                    ? FindList(state, index[0])
                                    : nullptr;
        if (!list)
            return false;
        list->enabled = enabled;
        return true;
    }
    if (word == "salad")
    {
        CFakeActionList* list = reader.Numbers(index, 1) && reader.AtEnd() ? FindList(state, index[0]) : nullptr;
        if (!list)
            return false;
        list->actions.push_back(CFakeAction());
        return true;
    }
    std::string CFakeAction::*actionField = CFakeFieldTables::ActionField(word);
    // The field tables also return pointers for query words, so the leading 's' limits this branch
    // to set words; "sacad" has no table entry and is checked by name, and it appends a task whose
    // type is the text.
    if ((actionField && word[0] == 's') || word == "sacad")
    {
        CFakeAction* action =
            reader.Numbers(index, 2) && reader.Text(text) ? FindAction(state, index[0], index[1]) : nullptr;
        if (!action)
            return false;
        if (word == "sacad")
        {
            CFakeTask task;
            task.type = text;
            action->tasks.push_back(task);
        }
        else
        {
            action->*actionField = text;
        }
        return true;
    }
    std::string CFakeTask::*taskField = CFakeFieldTables::TaskField(word);
    // Task fields other than the type are set here; the type can only be given when "sacad" adds
    // the task.
    if (taskField && word[0] == 's')
    {
        CFakeTask* task =
            reader.Numbers(index, 3) && reader.Text(text) ? FindTask(state, index[0], index[1], index[2]) : nullptr;
        if (!task)
            return false;
        task->*taskField = text;
        return true;
    }
    if (word == "sscla")
    {
        // Text after the index is optional, so "sscla2" clears label 2 while "sscla2 Night" sets
        // it.
        if (!reader.Numbers(index, 1) || !reader.Text(text) || index[0] >= state.sceneLabels.size())
            return false;
        state.sceneLabels[index[0]] = text;
        return true;
    }
    known = false;
    return false;
}

// Firmware upload: "fprep", "fupld", "fveri", "fupgr". Raw bytes are read from the whole datagram.
static TFakeHandling HandleUpload(CFakeUnitState& state, const std::string& word, const std::string& bytes,
                                  std::string& reply)
{
    // The first "fprep" after an upload step starts a new upgrade by clearing earlier chunks;
    // repeated "fprep"s only advance the progress.
    if (word == "fprep")
    {
        if (!state.preparing)
        {
            // A new upgrade starts: whatever an earlier upload left is forgotten.
            state.preparing = true;
            state.prepareReplies = 0;
            state.chunks.clear();
        }
        // Progress is prepareReplies / steps, capped at 1; with prepareSteps 4 the replies are
        // 0.25, 0.5, 0.75, 1, 1, and a step count of 0 behaves as 1.
        unsigned steps = state.prepareSteps == 0 ? 1 : state.prepareSteps;
        if (state.prepareReplies < steps)
            ++state.prepareReplies;
        reply = word + Format("%g", double(state.prepareReplies) / steps);
        return FAKE_ANSWERED;
    }
    if (word == "fupld")
    {
        if (bytes.size() < 9)
            return FAKE_REJECTED;
        // The raw datagram is the 5-byte word, a 2-byte little-endian chunk index, a 2-byte
        // little-endian length, then the data; bytes 0x03 0x00 0x10 0x00 give chunk 3 with 16 data
        // bytes.
        uint32_t index = ReadLittleEndian(bytes, 5, 2);
        uint32_t length = ReadLittleEndian(bytes, 7, 2);
        // Index 0, an empty or oversized chunk, or a datagram shorter than its declared length is
        // rejected without touching the state.
        if (index == 0 || length == 0 || length > CFakeUnitState::kChunkBytes || bytes.size() < 9 + length)
            return FAKE_REJECTED;
        state.preparing = false;
        // A repeated index replaces the earlier chunk, so a resent chunk does not add bytes twice.
        state.chunks[static_cast<uint16_t>(index)] = bytes.substr(9, length);
        reply = word + Format("%u", unsigned(index));
        return FAKE_ANSWERED;
    }
    if (word == "fveri")
    {
        if (bytes.size() < 9)
            return FAKE_REJECTED;
        state.preparing = false;
        ++state.verifyCount;
        // The expected sum is 4 little-endian bytes after the word; the verdict is true when
        // GetImage succeeds and GetByteSum matches it, unless `verdict` forces a value. A false
        // verdict answers the bare word, a true one the word with "1".
        state.lastVerifySum = ReadLittleEndian(bytes, 5, 4);
        std::string image;
        bool good = state.GetImage(image) && state.GetByteSum() == state.lastVerifySum;
        state.lastVerdict = state.verdict ? *state.verdict : good;
        reply = state.lastVerdict ? word + "1" : word;
        return FAKE_ANSWERED;
    }
    if (word == "fupgr")
    {
        ++state.upgradeCount;
        // The firmware version changes only after a successful verify and only when a version to
        // switch to was set; the upgrade is counted either way.
        if (state.lastVerdict && state.firmwareAfterUpgrade)
            state.firmwareVersion = *state.firmwareAfterUpgrade;
        if (state.ackSetCommands)
        {
            reply = word;
            return FAKE_ANSWERED;
        }
        return FAKE_APPLIED;
    }
    return FAKE_REJECTED;
}

TFakeHandling CFakeUnitProtocol::HandleCommand(CFakeUnitState& state, const std::string& bytes, std::string& reply)
{
    reply.clear();
    // Command text ends at the first NUL, while the upload handler gets the untruncated bytes
    // because chunk data may contain NULs.
    std::string text = bytes.substr(0, bytes.find('\0'));
    if (text.size() < 5)
        return FAKE_REJECTED;
    std::string word = text.substr(0, 5);
    std::string argument = text.substr(5);

    // Upload words are checked first so their binary payload never reaches the text parsers.
    if (word == "fprep" || word == "fupld" || word == "fveri" || word == "fupgr")
        return HandleUpload(state, word, bytes, reply);

    std::string value;
    if (AnswerPollQuery(state, word, value))
    {
        reply = word + value;
        return FAKE_ANSWERED;
    }
    // Any other 'g' word is a list query or is rejected; it never falls through to the setters.
    if (word[0] == 'g')
        return AnswerListQuery(state, word, argument, reply);

    bool known = false;
    bool applied = ApplySetting(state, word, argument, known);
    // Settings are tried first; list commands only when ApplySetting did not claim the word.
    if (!known)
        applied = ApplyListCommand(state, word, argument, known);
    if (!applied)
        return FAKE_REJECTED;
    // With ackSetCommands an applied command is echoed by its word alone; otherwise it is applied
    // silently.
    if (state.ackSetCommands)
    {
        reply = word;
        return FAKE_ANSWERED;
    }
    return FAKE_APPLIED;
}

TFakeHandling CFakeUnitProtocol::HandleDatagram(CFakeUnitState& state, const std::string& bytes, std::string& reply)
{
    reply.clear();
    // A muted unit ignores the datagram before any drop rule counts it or any random draw is
    // taken.
    if (state.mute)
        return FAKE_MUTED;
    std::string word = bytes.substr(0, bytes.find('\0')).substr(0, 5);

    bool loseReply = false;
    // Rules are looked up by the first five bytes before the first NUL; a matching rule whose
    // CountAndTest is true drops the whole datagram, or with replyOnly applies it and loses only
    // the reply.
    auto rule = state.dropRules.find(word);
    if (rule != state.dropRules.end() && rule->second.CountAndTest())
    {
        if (!rule->second.replyOnly)
            return FAKE_DROPPED;
        loseReply = true;
    }
    if (state.requestLoss > 0.0 || state.replyLoss > 0.0)
    {
        // The generator is seeded once, on first use, from lossSeed, so the same datagram sequence
        // loses the same datagrams on every run.
        if (!state.lossSeeded)
        {
            state.lossRandom.seed(state.lossSeed);
            state.lossSeeded = true;
        }
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        if (chance(state.lossRandom) < state.requestLoss)
            return FAKE_DROPPED;
        // The reply draw is taken only when the request survived, so each surviving datagram uses
        // two draws and each lost request one; changing this order changes which later datagrams
        // are lost.
        loseReply = loseReply || chance(state.lossRandom) < state.replyLoss;
    }

    // The command is handled, and the state changed, even when an override or turn replaces the
    // reply or the reply is later lost.
    TFakeHandling handling = HandleCommand(state, bytes, reply);
    auto override = state.replyOverrides.find(word);
    if (override != state.replyOverrides.end())
    {
        reply = override->second;
        handling = FAKE_ANSWERED;
    }
    // Turns are applied after an override, so they win when both exist for a word; both turn a
    // rejected or silent command into an answer.
    auto turns = state.replyTurns.find(word);
    if (turns != state.replyTurns.end() && !turns->second.empty())
    {
        // Turns cycle per word: with replies "a" and "b" the unit answers a, b, a, b. The counter
        // keeps growing across cycles.
        reply = turns->second[state.replyTurnsTaken[word]++ % turns->second.size()];
        handling = FAKE_ANSWERED;
    }
    // A non-answered result never carries a reply, so the host has nothing to send for it.
    if (handling != FAKE_ANSWERED)
    {
        reply.clear();
        return handling;
    }
    if (loseReply)
    {
        reply.clear();
        return FAKE_REPLY_DROPPED;
    }
    // The terminator is appended last, also to override and turn replies.
    if (state.replyTerminator)
        reply.push_back('\0');
    return FAKE_ANSWERED;
}

bool CFakeUnitProtocol::IsIdentify(const std::string& bytes)
{
    // The comparison includes length, so the keyword followed by a NUL or any other byte is not an
    // identify request.
    return bytes == kIdentifyKeyword;
}

static std::string EscapeXml(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        // The label is placed inside a double-quoted attribute, so the double quote is escaped
        // along with the three markup characters; other characters pass through unchanged.
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

std::string CFakeUnitProtocol::BuildIdentifyReply(const CFakeUnitState& state)
{
    // A set identifyReply is sent verbatim, with no XML built and no escaping.
    if (state.identifyReply)
        return *state.identifyReply;
    // The announced address and port replace the unit's real ones only in this reply; the socket
    // binding still uses ip and port.
    uint32_t ip = state.announcedIp ? *state.announcedIp : state.ip;
    unsigned port = state.announcedPort ? *state.announcedPort : state.port;
    return "<?xml version=\"1.0\" ?><kelmar_identify label=\"" + EscapeXml(state.deviceType) + "\"><ip>"
           + CFakeAddress::Format(ip) + "</ip><port>" + std::to_string(port) + "</port></kelmar_identify>";
}

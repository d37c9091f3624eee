// tarvo-fakeunit: plays one or many lighting-controller units over UDP, for trying Tarvo without
// hardware and for load tests.
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitHost.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>

// Units listed one by one at start; larger hosts print a summary.
static const unsigned kListedUnits = 10;
// Upper bound accepted by --units.
static const unsigned kMaxUnits = 60000;
// Lists, actions and tasks of all units together: each task takes a few hundred bytes.
static const unsigned long long kMaxTotalItems = 2000000;

static void PrintUsage(const char* program)
{
    // Percent signs are doubled because the text is a printf format.
    std::printf("Usage: %s [options]\n"
                "  --units N               number of units (default 1)\n"
                "  --first-ip A.B.C.D      address of the first unit (default 127.0.0.2); the next units take\n"
                "                          the following addresses, skipping those ending in .0 and .255\n"
                "  --port P                command port of the first unit, the next ones count up\n"
                "                          (default 0: each unit gets a free port)\n"
                "  --discovery-address A   address of the discovery socket (default 0.0.0.0)\n"
                "  --discovery-port P      port of the discovery socket (default 16945)\n"
                "  --sample-lists          give every unit two small action lists\n"
                "  --lists LxAxT           give every unit L action lists of A actions of T tasks each,\n"
                "                          every field set (e.g. 6x6x6); the first list is a touch panel\n"
                "  --lists largest         give every unit the largest lists a download takes whole: one\n"
                "                          disabled list, two actions, 1023 and 1022 tasks\n"
                "  --text-values           hold texts in every trigger and task value (\"Red 0\", \"0x10\",\n"
                "                          \" +1\", a stray byte, markup, nothing, ...)\n"
                "  --loss PCT              lose PCT %% of the command datagrams on their way to each unit\n"
                "                          and PCT %% of its replies (0 to 100, default 0)\n"
                "  --request-loss PCT      lose PCT %% of the command datagrams only\n"
                "  --reply-loss PCT        lose PCT %% of the replies only\n"
                "  --seed N                seed of the loss; unit k draws from N + k - 1 (default 1)\n"
                "  --silent-after-word W   after handling its first command W (e.g. sacad) a unit answers\n"
                "                          nothing, discovery included, for --silent-ms\n"
                "  --silent-ms MS          length of that silence (default 5000)\n"
                "  --never-answer W        handle every command W (e.g. gacco) but never answer it\n"
                "  --reply-delay MS        send every command reply MS ms late, in order\n"
                "  --reply-twice MS        send every command reply twice, the copy MS ms after it\n"
                "  --firmware A.B.C        firmware version of every unit (default 1.05.2)\n"
                "  --ack-sets              answer every set command, \"blink\", \"fadef\" and \"fupgr\"\n"
                "                          with its bare word (without it they get no answer and the\n"
                "                          program waits its 50 ms receive time after each)\n"
                "  --verbose               print every datagram\n"
                "  --help                  this text\n",
                program);
}

static bool ReadNumber(const char* text, unsigned long maximum, unsigned long& value)
{
    // The first-character test rejects what strtoul would accept: leading blanks, a sign (so "-1"
    // cannot wrap to a huge value) and the empty string. errno catches out-of-range input, and
    // *end rejects trailing text such as "12ms".
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == '\0' && errno == 0 && value <= maximum;
}

// "A.B.C" of three numbers below 1000 each.
static bool ReadVersion(const std::string& text, std::array<uint32_t, 3>& version)
{
    const std::size_t first = text.find('.');
    const std::size_t second = first == std::string::npos ? first : text.find('.', first + 1);
    if (second == std::string::npos)
        return false;
    const std::string numbers[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                    text.substr(second + 1)};
    for (int k = 0; k < 3; ++k)
    {
        unsigned long number = 0;
        if (!ReadNumber(numbers[k].c_str(), 999, number))
            return false;
        version[k] = uint32_t(number);
    }
    return true;
}

// A share in percent, "0" to "100", decimals allowed.
static bool ReadPercent(const char* text, double& share)
{
    char* end = nullptr;
    errno = 0;
    const double percent = std::strtod(text, &end);
    // The negated range test also rejects NaN, since any comparison with NaN is false. "12.5" is
    // stored as 0.125.
    if (end == text || *end != '\0' || errno != 0 || !(percent >= 0.0 && percent <= 100.0))
        return false;
    share = percent / 100.0;
    return true;
}

// How every unit's action lists are made.
struct CListShape
{
    enum TKind
    {
        NONE,     // no lists
        // Seven items: the panel list with one action of one task, and the show list with one
        // action of two tasks.
        SAMPLE,   // two small lists
        SIZED,    // lists x actions x tasks
        LARGEST,  // the largest a download takes whole
    };
    TKind kind = NONE;
    unsigned long lists = 0, actions = 0, tasks = 0;

    // "LxAxT" of three numbers, or "largest".
    bool Read(const std::string& text)
    {
        if (text == "largest")
        {
            kind = LARGEST;
            return true;
        }
        // "6x6x6" splits at both x's. "6x6" has no second x and is rejected. Each number is capped
        // at kMaxTotalItems, which keeps the products in Items within 64 bits.
        const std::size_t first = text.find('x');
        const std::size_t second = first == std::string::npos ? first : text.find('x', first + 1);
        if (second == std::string::npos
            || !ReadNumber(text.substr(0, first).c_str(), kMaxTotalItems, lists)
            || !ReadNumber(text.substr(first + 1, second - first - 1).c_str(), kMaxTotalItems, actions)
            || !ReadNumber(text.substr(second + 1).c_str(), kMaxTotalItems, tasks))
            return false;
        kind = SIZED;
        return true;
    }

    // Lists, actions and tasks of one unit.
    unsigned long long Items() const
    {
        switch (kind)
        {
        case SAMPLE: return 2 + 2 + 3;
        // 6x6x6 gives 6 + 36 + 216 = 258. With every factor at most 2,000,000 the largest product,
        // 8e18, still fits in unsigned long long.
        case SIZED: return lists + lists * actions + lists * actions * tasks;
        // 1 + 2 + 1023 + 1022 = 2048.
        case LARGEST: return 1 + 2 + CFakeUnitState::kLargestFirstTasks + CFakeUnitState::kLargestSecondTasks;
        case NONE: break;
        }
        return 0;
    }

    void Give(CFakeUnitState& state) const
    {
        switch (kind)
        {
        case SAMPLE: state.AddSampleActionLists(); break;
        // The casts keep the values, because Read capped each one at kMaxTotalItems.
        case SIZED: state.AddActionLists(unsigned(lists), unsigned(actions), unsigned(tasks)); break;
        case LARGEST: state.AddLargestActionLists(); break;
        case NONE: break;
        }
    }
};

// The next usable host address after `address`.
static uint32_t NextAddress(uint32_t address)
{
    do
    {
        ++address;
    } while ((address & 0xFF) == 0 || (address & 0xFF) == 0xFF);
    return address;
}

int main(int argc, char** argv)
{
    unsigned long units = 1;
    unsigned long firstPort = 0;
    unsigned long discoveryPort = CFakeUnitHost::kDiscoveryPort;
    uint32_t firstIp = CFakeAddress::FromText("127.0.0.2");
    std::string discoveryAddress = "0.0.0.0";
    CListShape shape;
    bool shapeGiven = false;
    double requestLoss = 0.0;
    double replyLoss = 0.0;
    unsigned long seed = 1;
    std::string silentAfterWord;
    bool ackSets = false;
    unsigned long silentMs = 5000;
    std::string neverAnswer;
    unsigned long replyDelayMs = 0;
    bool replyTwice = false;
    unsigned long copyLateMs = 0;
    // Taken from a default-constructed state, so --firmware defaults to 1.05.2 as the usage says.
    std::array<uint32_t, 3> firmware = CFakeUnitState().firmwareVersion;
    bool verbose = false;
    bool textValues = false;

    // Options that take a value read argv[i + 1] and skip it through the ++i at the end of the
    // loop. Flags use continue and do not skip.
    for (int i = 1; i < argc; ++i)
    {
        std::string option = argv[i];
        bool hasValue = i + 1 < argc;
        // When an option is the last argument, value is "" and the option's ok test fails, so the
        // error message shows an empty value.
        const char* value = hasValue ? argv[i + 1] : "";
        bool ok = true;
        if (option == "--help" || option == "-h")
        {
            PrintUsage(argv[0]);
            return 0;
        }
        else if (option == "--sample-lists")
        {
            if (shapeGiven)
            {
                std::fprintf(stderr, "tarvo-fakeunit: give --sample-lists or --lists once\n");
                return 2;
            }
            shapeGiven = true;
            shape.kind = CListShape::SAMPLE;
            continue;
        }
        else if (option == "--text-values")
        {
            textValues = true;
            continue;
        }
        else if (option == "--verbose" || option == "-v")
        {
            verbose = true;
            continue;
        }
        else if (option == "--ack-sets")
        {
            ackSets = true;
            continue;
        }
        else if (option == "--reply-twice")
        {
            replyTwice = true;
            ok = hasValue && ReadNumber(value, 60000, copyLateMs);
        }
        else if (option == "--never-answer")
        {
            neverAnswer = value;
            // Only five-character words are accepted, the length of the command words named in the
            // usage.
            ok = hasValue && neverAnswer.size() == 5;
        }
        else if (option == "--reply-delay")
            ok = hasValue && ReadNumber(value, 60000, replyDelayMs);
        else if (option == "--units")
            ok = hasValue && ReadNumber(value, kMaxUnits, units) && units > 0;
        else if (option == "--lists")
        {
            if (shapeGiven)
            {
                std::fprintf(stderr, "tarvo-fakeunit: give --sample-lists or --lists once\n");
                return 2;
            }
            shapeGiven = true;
            ok = hasValue && shape.Read(value);
        }
        else if (option == "--loss")
        {
            // --loss sets both shares, but options are applied in order. With "--reply-loss 5
            // --loss 10" both shares are 10 %, and with "--loss 10 --reply-loss 5" the reply share
            // is 5 %.
            ok = hasValue && ReadPercent(value, requestLoss);
            replyLoss = requestLoss;
        }
        else if (option == "--request-loss")
            ok = hasValue && ReadPercent(value, requestLoss);
        else if (option == "--reply-loss")
            ok = hasValue && ReadPercent(value, replyLoss);
        else if (option == "--seed")
            ok = hasValue && ReadNumber(value, 0xFFFFFFFFul, seed);
        else if (option == "--silent-after-word")
        {
            silentAfterWord = value;
            ok = hasValue && silentAfterWord.size() == 5;
        }
        else if (option == "--silent-ms")
            ok = hasValue && ReadNumber(value, 3600000, silentMs);
        else if (option == "--firmware")
            ok = hasValue && ReadVersion(value, firmware);
        else if (option == "--port")
            ok = hasValue && ReadNumber(value, 65535, firstPort);
        else if (option == "--discovery-port")
            ok = hasValue && ReadNumber(value, 65535, discoveryPort);
        else if (option == "--first-ip")
            ok = hasValue && CFakeAddress::Parse(value, firstIp);
        else if (option == "--discovery-address")
        {
            uint32_t ignored = 0;
            // The text is only checked here; it is kept as written and passed to host.Start.
            ok = hasValue && CFakeAddress::Parse(value, ignored);
            discoveryAddress = value;
        }
        else
        {
            std::fprintf(stderr, "tarvo-fakeunit: unknown option \"%s\" (try --help)\n", option.c_str());
            return 2;
        }
        if (!ok)
        {
            std::fprintf(stderr, "tarvo-fakeunit: option %s needs a valid value, got \"%s\" (try --help)\n",
                         option.c_str(), value);
            return 2;
        }
        ++i;
    }
    // Port 0 skips the check because each unit then gets a free port. --port 65000 with 600 units
    // would end at 65599 and is rejected.
    if (firstPort != 0 && firstPort + units - 1 > 65535)
    {
        std::fprintf(stderr, "tarvo-fakeunit: %lu units from port %lu run past port 65535\n", units, firstPort);
        return 2;
    }

    // Dividing instead of multiplying avoids overflow, and units is at least 1. At 258 items per
    // unit, 7751 units pass (2,000,000 / 7751 = 258) and 7752 fail (2,000,000 / 7752 = 257).
    if (shape.Items() > kMaxTotalItems / units)
    {
        std::fprintf(stderr, "tarvo-fakeunit: %lu units of %llu lists, actions and tasks each are more than %llu in all\n",
                     units, shape.Items(), kMaxTotalItems);
        return 2;
    }

    // Failing to raise the limit is only a warning; the host still starts, using whatever limit
    // the process has.
    if (!CFakeUnitHost::RaiseFileLimit())
    {
        std::fprintf(stderr, "tarvo-fakeunit: could not raise the open-file limit: %s\n", std::strerror(errno));
    }

    // SIGINT and SIGTERM are taken by sigwait below; the host's thread inherits the blocked mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    CFakeUnitHost host;
    uint32_t ip = firstIp;
    // The first unit takes --first-ip exactly as given; only the following ones go through
    // NextAddress.
    for (unsigned long i = 0; i < units; ++i)
    {
        if (i > 0)
        {
            ip = NextAddress(ip);
        }
        CFakeUnitState state = CFakeUnitState::MakeDefault(static_cast<unsigned>(i + 1), ip);
        // Cannot exceed 65535, which was checked above.
        state.port = static_cast<uint16_t>(firstPort == 0 ? 0 : firstPort + i);
        state.firmwareVersion = firmware;
        state.ackSetCommands = ackSets;
        // The lists are made before the text values, because UseTextValues only rewrites fields of
        // lists that already exist.
        shape.Give(state);
        if (textValues)
            state.UseTextValues();
        state.requestLoss = requestLoss;
        state.replyLoss = replyLoss;
        // Unit k (from 1) is seeded with seed + k - 1, wrapping modulo 2^32, so each unit loses a
        // different datagram sequence that still repeats from run to run.
        state.lossSeed = static_cast<uint32_t>(seed + i);
        state.silentAfterWord = silentAfterWord;
        // The casts keep the values, because the options were capped at 3,600,000 and 60,000 ms.
        state.silentAfterWordMs = static_cast<int>(silentMs);
        state.replyDelayMs = static_cast<int>(replyDelayMs);
        state.replyTwice = replyTwice;
        state.copyLateMs = static_cast<int>(copyLateMs);
        if (!neverAnswer.empty())
        {
            // Each unit gets its own rule, keyed by that command word.
            CFakeDropRule never;
            never.dropEvery = 1;
            never.replyOnly = true;
            state.dropRules[neverAnswer] = never;
        }
        host.AddUnit(state);
    }
    // Flushing after each line makes the log appear at once when stdout is a pipe or file. verbose
    // decides whether every datagram is logged.
    host.SetLog([](const std::string& line) { std::printf("%s\n", line.c_str()); std::fflush(stdout); }, verbose);
    // A start failure exits with 1, while bad options exit with 2.
    if (!host.Start(discoveryAddress, static_cast<uint16_t>(discoveryPort)))
    {
        std::fprintf(stderr, "tarvo-fakeunit: cannot start: %s\n", host.GetLastError().c_str());
        return 1;
    }

    std::printf("tarvo-fakeunit: %lu unit%s, discovery on %s:%u\n", units, units == 1 ? "" : "s",
                discoveryAddress.c_str(), unsigned(host.GetDiscoveryPort()));
    for (unsigned long i = 0; i < units && i < kListedUnits; ++i)
    {
        // Read back after Start, so a unit started with port 0 shows the port it was bound to.
        CFakeUnitState state = host.GetUnit(i);
        std::printf("  unit %lu: %s:%u \"%s\" firmware %s\n", i + 1, CFakeAddress::Format(state.ip).c_str(),
                    unsigned(state.port), state.label.c_str(), CFakeUnitState::FormatVersion(state.firmwareVersion).c_str());
    }
    // Beyond the first ten, only the last unit's address and port are printed.
    if (units > kListedUnits)
    {
        CFakeUnitState last = host.GetUnit(units - 1);
        std::printf("  ... unit %lu: %s:%u\n", units, CFakeAddress::Format(last.ip).c_str(), unsigned(last.port));
    }
    if (shape.Items() > 0)
    {
        std::printf("  every unit holds %llu lists, actions and tasks\n", shape.Items());
    }
    if (requestLoss > 0.0 || replyLoss > 0.0)
    {
        // The stored shares run from 0 to 1 and are turned back into percent for printing.
        std::printf("  losing %g %% of the commands and %g %% of the replies (seed %lu)\n", requestLoss * 100.0,
                    replyLoss * 100.0, seed);
    }
    if (!silentAfterWord.empty())
    {
        std::printf("  silent for %lu ms after the first \"%s\"\n", silentMs, silentAfterWord.c_str());
    }
    if (!neverAnswer.empty())
    {
        std::printf("  never answering \"%s\"\n", neverAnswer.c_str());
    }
    if (replyDelayMs > 0)
    {
        std::printf("  replying %lu ms late\n", replyDelayMs);
    }
    if (replyTwice)
    {
        std::printf("  sending every reply twice, the copy %lu ms after it\n", copyLateMs);
    }
    std::fflush(stdout);

    int signal = 0;
    // Blocks the main thread until SIGINT or SIGTERM arrives; signal receives which one. Only then
    // is the host stopped.
    sigwait(&signals, &signal);
    // The set holds just these two signals, so any other value here is SIGTERM.
    std::printf("tarvo-fakeunit: %s, stopping\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
    host.Stop();
    std::printf("tarvo-fakeunit: stopped\n");
    return 0;
}

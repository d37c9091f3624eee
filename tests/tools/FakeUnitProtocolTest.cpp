// Tests of the fake unit's protocol logic: queries, set commands, action lists, upload and options.
#include "tools/fakeunit/FakeAddress.h"
#include "tools/fakeunit/FakeUnitProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A request as it goes on the wire: the command followed by one byte 0.
static std::string Wire(const std::string& command)
{
    return command + std::string(1, '\0');
}

// Chunk(1, "abc") gives "fupld", 0x01 0x00, 0x03 0x00, "abc" and the terminator: 13 bytes.
static std::string Chunk(unsigned index, const std::string& data)
{
    std::string bytes = "fupld";
    bytes += static_cast<char>(index & 0xFF);
    bytes += static_cast<char>(index >> 8);
    bytes += static_cast<char>(data.size() & 0xFF);
    bytes += static_cast<char>(data.size() >> 8);
    return Wire(bytes + data);
}

// For example a sum of 1272 (0x4F8) is sent as 0xF8 0x04 0x00 0x00 before the terminator.
static std::string Verify(uint32_t sum)
{
    std::string bytes = "fveri";
    for (int i = 0; i < 4; ++i)
    {
        bytes += static_cast<char>((sum >> (8 * i)) & 0xFF);
    }
    return Wire(bytes);
}

class FakeUnitProtocolTest : public ::testing::Test
{
protected:
    CFakeUnitState mState = CFakeUnitState::MakeDefault(1, CFakeAddress::FromText("127.0.0.2"));

    // Sends a command and returns the reply text without its terminator ("" when none).
    std::string Ask(const std::string& command, TFakeHandling expected = FAKE_ANSWERED)
    {
        // The reply must end in exactly one 0 byte, which is stripped; an empty reply is returned
        // as is with no terminator check.
        std::string reply;
        TFakeHandling handling = CFakeUnitProtocol::HandleDatagram(mState, Wire(command), reply);
        EXPECT_EQ(expected, handling) << command << ": " << FakeHandlingName(handling);
        if (!reply.empty())
        {
            EXPECT_EQ('\0', reply.back()) << command;
            reply.pop_back();
        }
        return reply;
    }

    void Tell(const std::string& command)
    {
        // A set command is expected to be applied and to send nothing back.
        EXPECT_EQ("", Ask(command, FAKE_APPLIED));
    }
};

TEST_F(FakeUnitProtocolTest, PollQueriesAnswerWithTheWordAndTheStoredValue)
{
    // These fields are set away from their defaults so the replies show they are read from the
    // state; the other cases check defaults.
    mState.subnetMask = CFakeAddress::FromText("255.255.255.0");
    mState.mac = {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
    mState.seut = -3;
    mState.sela = 12.5f;
    // Each reply is the query word followed directly by the value: a negative number keeps its
    // minus sign, the MAC is upper-case hex with colons.
    const struct
    {
        const char* query;
        const char* reply;
    } cases[] = {
        {"gtoem", "gtoem0"},          {"gverf", "gverf1.05.2"}, {"gverp", "gverp2.01.0"},
        {"gmaca", "gmaca00:1A:2B:3C:4D:5E"}, {"gsubn", "gsubn255.255.255.0"}, {"gdate", "gdate2024-01-01"},
        {"gtime", "gtime12:00:00"},   {"glabl", "glablFake unit 1"}, {"gpser", "gpser1001"},
        {"gseme", "gseme16"},         {"gsedu", "gsedu0"},      {"gseup", "gseup0"},
        {"gseop", "gseop0"},          {"gsela", "gsela12.5"},   {"gselo", "gselo4"},
        {"gseut", "gseut-3"},         {"gamco", "gamco0"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.reply, Ask(c.query));
    }
}

// Each set is followed by its query to show the stored value.
TEST_F(FakeUnitProtocolTest, SetCommandsChangeWhatTheNextQueryReturns)
{
    const struct
    {
        const char* set;
        const char* query;
        const char* reply;
    } cases[] = {
        {"slabl  Stage left ", "glabl", "glabl  Stage left "},
        {"slabl", "glabl", "glabl"},
        {"sdate2025-12-31", "gdate", "gdate2025-12-31"},
        {"stime23:59:58", "gtime", "gtime23:59:58"},
        {"ssubn255.255.0.0", "gsubn", "gsubn255.255.0.0"},
        {"smaca0a:0B:0c:0D:0e:0F", "gmaca", "gmaca0A:0B:0C:0D:0E:0F"},
        {"spser4294967295", "gpser", "gpser4294967295"},
        {"stoem1", "gtoem", "gtoem1"},
        {"sseme24", "gseme", "gseme24"},
        {"ssedu1", "gsedu", "gsedu1"},
    };
    for (const auto& c : cases)
    {
        Tell(c.set);
        EXPECT_EQ(c.reply, Ask(c.query)) << c.set;
    }
    // There is no query for the address here, so the state is read directly.
    Tell("sipad192.168.1.20");
    EXPECT_EQ(CFakeAddress::FromText("192.168.1.20"), mState.ip);
}

TEST_F(FakeUnitProtocolTest, MalformedSetCommandsChangeNothing)
{
    // Each is rejected for one reason: an out-of-range or wrongly sized field, a missing part, an
    // added space, a sign, an overflow past uint32, an argument to blink, an unknown, short or
    // upper-case word, or an empty command.
    const char* commands[] = {
        "sdate2025-13-01", "sdate2025-1-01",  "sdate20251231",  "stime24:00:00", "stime-01:00:00",
        "stime10:20",      "sipad192.168.1",  "sipad1.2.3.256", "sipad 1.2.3.4", "ssubn255.x.255.0",
        "smaca00:1A:2B:3C:4D", "smaca00-1A-2B-3C-4D-5E", "spser12a", "spser",     "spser4294967296",
        "stoem2",          "stoem",           "sseme-1",        "ssedu",         "blink1",
        "sxxxx",           "glab",            "GLABL",          "",
    };
    // The state is copied so the fields these commands would touch can be compared afterwards.
    CFakeUnitState before = mState;
    for (const char* command : commands)
    {
        Ask(command, FAKE_REJECTED);
    }
    EXPECT_EQ(before.year, mState.year);
    EXPECT_EQ(before.month, mState.month);
    EXPECT_EQ(before.hours, mState.hours);
    EXPECT_EQ(before.ip, mState.ip);
    EXPECT_EQ(before.subnetMask, mState.subnetMask);
    EXPECT_EQ(before.mac, mState.mac);
    EXPECT_EQ(before.pcbSerial, mState.pcbSerial);
    EXPECT_EQ(before.oem, mState.oem);
    EXPECT_EQ(before.memories, mState.memories);
    // blinkCount still 0 shows "blink1" was not taken as a blink.
    EXPECT_EQ(0u, mState.blinkCount);
}

TEST_F(FakeUnitProtocolTest, TextEndsAtTheFirstZeroByte)
{
    std::string reply;
    // Ten bytes with a 0 inside, then the terminator: the label stops at the first 0, leaving
    // "AB".
    std::string bytes = std::string("slablAB\0CD", 10) + std::string(1, '\0');
    EXPECT_EQ(FAKE_APPLIED, CFakeUnitProtocol::HandleDatagram(mState, bytes, reply));
    EXPECT_EQ("AB", mState.label);
    // Without a terminator the text runs to the datagram's end.
    EXPECT_EQ(FAKE_ANSWERED, CFakeUnitProtocol::HandleDatagram(mState, "glabl", reply));
    // The reply still ends in a 0 byte although the request had none.
    EXPECT_EQ(std::string("glablAB\0", 8), reply);
}

TEST_F(FakeUnitProtocolTest, ActionListQueriesAnswerWithTheirIndexesAndText)
{
    // Sample lists: two lists, the first with source "Kestrivanol"; values below are those the
    // sample state holds.
    mState.AddSampleActionLists();
    // Scene labels go up to index 255; an unset one, such as scene 0, replies with nothing after
    // the space.
    mState.sceneLabels[255] = "Last scene";
    const struct
    {
        const char* query;
        const char* reply;
    } cases[] = {
        {"gamco", "gamco2"},
        {"galso0", "galso0 Kestrivanol"},
        {"galen0", "galen0 1"},
        {"galen1", "galen1 0"},
        {"galco1", "galco1 1"},
        {"gacla0 0", "gacla0 0 Start"},
        {"gacty0 0", "gacty0 0 2"},
        {"gaccl0 0", "gaccl0 0 0xFF8000"},
        {"gactf0 0", "gactf0 0 1"},
        {"gactt1 0", "gactt1 0 1"},
        {"gactv1 0", "gactv1 0 12"},
        {"gacco1 0", "gacco1 0 2"},
        {"gatty1 0 1", "gatty1 0 1 8"},
        {"gatfe1 0 1", "gatfe1 0 1 9"},
        {"gatfu1 0 1", "gatfu1 0 1 10"},
        {"gatp01 0 1", "gatp01 0 1 11"},
        {"gatp11 0 1", "gatp11 0 1 12"},
        {"gscla255", "gscla255 Last scene"},
        {"gscla0", "gscla0 "},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.reply, Ask(c.query));
    }
    // Indexes beyond the counts, negative or malformed ones are not answered.
    for (const char* query : {"galso2", "galso-1", "galso", "gacla0 1", "gacla0", "gatty1 0 2", "gatp01 0",
                              "gscla256", "gacla0  0", "galso0 "})
    {
        Ask(query, FAKE_REJECTED);
    }
}

TEST_F(FakeUnitProtocolTest, RestoreCommandsRebuildTheActionLists)
{
    mState.AddSampleActionLists();
    // samcl clears the lists, each samad appends a list with that source, salad adds an action to
    // a list, sacad adds a task of a type to an action, and the other words set fields by index.
    const char* commands[] = {
        "samcl",          "slablRestored", "sseme24",       "ssedu1",        "samadShow",     "salen0 0",
        "salad0",         "sacla0 0 Go now", "sactt0 0 1",  "sactv0 0 12",   "sactf0 0 0",    "sacad0 0 3",
        "satfe0 0 0 4",   "satfu0 0 0 5",  "satp00 0 0 6",  "satp10 0 0 7",  "samadKESTRIVANOL", "salad1",
        "sacla1 0 ",      "sacty1 0 2",    "saccl1 0 0x00FF00", "sscla3 Scene three",
    };
    for (const char* command : commands)
    {
        Tell(command);
    }
    EXPECT_EQ(1u, mState.clearListsCount);
    ASSERT_EQ(2u, mState.actionLists.size());
    const CFakeActionList& show = mState.actionLists[0];
    EXPECT_EQ("Show", show.source);
    // "salen0 0" disabled list 0; list 1 got no salen and is enabled.
    EXPECT_FALSE(show.enabled);
    ASSERT_EQ(1u, show.actions.size());
    EXPECT_EQ("Go now", show.actions[0].label);
    EXPECT_EQ("12", show.actions[0].triggerValue);
    ASSERT_EQ(1u, show.actions[0].tasks.size());
    EXPECT_EQ("3", show.actions[0].tasks[0].type);
    EXPECT_EQ("7", show.actions[0].tasks[0].parameter1);
    const CFakeActionList& panel = mState.actionLists[1];
    EXPECT_TRUE(panel.enabled);
    // "sacla1 0 " ends with a space, which sets an empty label.
    EXPECT_EQ("", panel.actions.at(0).label);
    EXPECT_EQ("0x00FF00", panel.actions.at(0).colour);
    EXPECT_EQ("Scene three", mState.sceneLabels[3]);
    EXPECT_EQ("glablRestored", Ask("glabl"));
    EXPECT_EQ("gatp00 0 0 6", Ask("gatp00 0 0"));

    // Commands naming lists, actions or tasks that do not exist change nothing.
    for (const char* command : {"salad2", "sacla0 1 X", "sacad1 1 3", "satfe0 0 1 4", "salen5 0", "salen0",
                                "sscla256 X"})
    {
        Ask(command, FAKE_REJECTED);
    }
    // The rejected sacla and sacad left list 0 with its single action.
    EXPECT_EQ(1u, mState.actionLists[0].actions.size());
}

// The benchmark's lists: every field a restore sets holds a value, and tasks differ from their
// neighbours, so that a lost or shifted command shows.
TEST_F(FakeUnitProtocolTest, SizedAndLargestListsAnswerTheirShape)
{
    // Six lists, each of six actions with six tasks; list names and action labels count from 1,
    // such as "List 6" and "L6 A6".
    mState.AddActionLists(6, 6, 6);
    const struct
    {
        const char* query;
        const char* reply;
    } sized[] = {
        {"gamco", "gamco6"},
        {"galso0", "galso0 Kestrivanol"},
        {"galso5", "galso5 List 6"},
        {"galen1", "galen1 1"},
        {"galen2", "galen2 0"},
        {"galco5", "galco5 6"},
        {"gacco5 5", "gacco5 5 6"},
        {"gacla5 5", "gacla5 5 L6 A6"},
        {"gacty0 1", "gacty0 1 2"},
        {"gaccl0 1", "gaccl0 1 0x204060"},
        {"gactt4 2", "gactt4 2 3"},
        {"gactv4 2", "gactv4 2 402"},
        {"gactf4 1", "gactf4 1 1"},
        {"gatty5 5 5", "gatty5 5 5 6"},
        {"gatfe5 5 5", "gatfe5 5 5 11"},
        {"gatfu5 5 5", "gatfu5 5 5 11"},
        {"gatp05 5 4", "gatp05 5 4 5"},
        {"gatp05 5 5", "gatp05 5 5 6"},
        {"gatp15 5 5", "gatp15 5 5 6006"},
    };
    for (const auto& c : sized)
    {
        EXPECT_EQ(c.reply, Ask(c.query));
    }

    // AddLargestActionLists replaces the sized lists: one disabled list with two actions, holding
    // 1023 and 1022 tasks.
    mState.AddLargestActionLists();
    EXPECT_EQ("gamco1", Ask("gamco"));
    EXPECT_EQ("galen0 0", Ask("galen0"));
    EXPECT_EQ("galco0 2", Ask("galco0"));
    EXPECT_EQ("gacco0 0 1023", Ask("gacco0 0"));
    EXPECT_EQ("gacco0 1 1022", Ask("gacco0 1"));
    EXPECT_EQ("gatp00 1 1021 1022", Ask("gatp00 1 1021"));
}

TEST_F(FakeUnitProtocolTest, UploadStoresChunksAndJudgesTheByteSum)
{
    // Preparation answers 0.5 on the first fprep and 1 on every one after.
    EXPECT_EQ("fprep0.5", Ask("fprep"));
    EXPECT_EQ("fprep1", Ask("fprep"));
    EXPECT_EQ("fprep1", Ask("fprep"));

    // The first chunk's thousand 0x01 bytes sum to 1000; the last's 0x01 + 0xFF + 0x10 is 0x110
    // (272), 1272 in all.
    std::string first(1000, '\x01');
    std::string last = "\x01\xFF\x10";
    std::string reply;
    EXPECT_EQ(FAKE_ANSWERED, CFakeUnitProtocol::HandleDatagram(mState, Chunk(1, first), reply));
    EXPECT_EQ(std::string("fupld1\0", 7), reply);
    EXPECT_EQ(FAKE_ANSWERED, CFakeUnitProtocol::HandleDatagram(mState, Chunk(2, last), reply));
    EXPECT_EQ(std::string("fupld2\0", 7), reply);
    std::string image;
    EXPECT_TRUE(mState.GetImage(image));
    EXPECT_EQ(first + last, image);
    EXPECT_EQ(1000u + 0x110u, mState.GetByteSum());

    // One too many fails: the reply is the bare word and lastVerdict is false.
    EXPECT_EQ(FAKE_ANSWERED, CFakeUnitProtocol::HandleDatagram(mState, Verify(1000 + 0x110 + 1), reply));
    EXPECT_EQ(std::string("fveri\0", 6), reply);
    EXPECT_FALSE(mState.lastVerdict);
    EXPECT_EQ(FAKE_ANSWERED, CFakeUnitProtocol::HandleDatagram(mState, Verify(1000 + 0x110), reply));
    EXPECT_EQ(std::string("fveri1\0", 7), reply);
    EXPECT_TRUE(mState.lastVerdict);
    // Both verify requests count, the failed and the passed one.
    EXPECT_EQ(2u, mState.verifyCount);

    // After fupgr the unit reports this version, minor part in two digits: "1.06.0".
    mState.firmwareAfterUpgrade = std::array<uint32_t, 3>{{1, 6, 0}};
    EXPECT_EQ(FAKE_APPLIED, CFakeUnitProtocol::HandleDatagram(mState, Wire("fupgr"), reply));
    EXPECT_EQ(1u, mState.upgradeCount);
    EXPECT_EQ("gverf1.06.0", Ask("gverf"));

    // A new preparation forgets the old chunks.
    EXPECT_EQ("fprep0.5", Ask("fprep"));
    // A new fprep discards every stored chunk.
    EXPECT_TRUE(mState.chunks.empty());
}

TEST_F(FakeUnitProtocolTest, IncompleteImagesFailVerification)
{
    std::string reply;
    const struct
    {
        const char* name;
        std::vector<std::pair<unsigned, std::string>> chunks;
    } cases[] = {
        {"missing chunk 2", {{1, std::string(1000, 'a')}, {3, "b"}}},
        {"short chunk before the last", {{1, std::string(999, 'a')}, {2, "b"}}},
        {"not starting at 1", {{2, "b"}}},
        {"nothing uploaded", {}},
    };
    for (const auto& c : cases)
    {
        // Clearing chunks keeps the cases apart; the sum matches the bytes sent, so only the
        // incomplete image can fail verification.
        mState.chunks.clear();
        uint32_t sum = 0;
        for (const auto& chunk : c.chunks)
        {
            CFakeUnitProtocol::HandleDatagram(mState, Chunk(chunk.first, chunk.second), reply);
            for (unsigned char byte : chunk.second)
                sum += byte;
        }
        EXPECT_EQ(FAKE_ANSWERED, CFakeUnitProtocol::HandleDatagram(mState, Verify(sum), reply)) << c.name;
        EXPECT_EQ(std::string("fveri\0", 6), reply) << c.name;
    }
    // Malformed chunks are not stored.
    mState.chunks.clear();
    // Cut to 10 bytes: the 9-byte header and 'a', with "bc" and the terminator missing, while the
    // header still claims 3 bytes.
    std::string tooShort = Chunk(1, "abc");
    tooShort.resize(10);
    // Rejected: chunk index 0, no data, 1001 bytes of data (over 1000), truncated data, and a
    // header cut off after one byte.
    for (const std::string& bytes : {Chunk(0, "x"), Chunk(1, ""), Chunk(1, std::string(1001, 'x')), tooShort,
                                     std::string("fupld\x01", 6)})
    {
        EXPECT_EQ(FAKE_REJECTED, CFakeUnitProtocol::HandleDatagram(mState, bytes, reply));
    }
    EXPECT_TRUE(mState.chunks.empty());
}

TEST_F(FakeUnitProtocolTest, DropRulesLoseRequestsOrReplies)
{
    // dropFirst loses the first N datagrams of a word, dropEvery each Nth one, and replyOnly
    // applies the command but loses its reply.
    CFakeDropRule firstTwo;
    firstTwo.dropFirst = 2;
    mState.dropRules["glabl"] = firstTwo;
    CFakeDropRule everyThird;
    everyThird.dropEvery = 3;
    mState.dropRules["fupld"] = everyThird;
    CFakeDropRule replyLost;
    replyLost.dropFirst = 1;
    replyLost.replyOnly = true;
    mState.dropRules["slabl"] = replyLost;
    mState.dropRules["gsedu"] = replyLost;

    std::vector<TFakeHandling> glabl;
    for (int i = 0; i < 3; ++i)
    {
        std::string reply;
        glabl.push_back(CFakeUnitProtocol::HandleDatagram(mState, Wire("glabl"), reply));
    }
    // The first two glabl are lost and the third is answered.
    EXPECT_EQ((std::vector<TFakeHandling>{FAKE_DROPPED, FAKE_DROPPED, FAKE_ANSWERED}), glabl);

    std::vector<TFakeHandling> chunks;
    for (unsigned i = 1; i <= 6; ++i)
    {
        std::string reply;
        chunks.push_back(CFakeUnitProtocol::HandleDatagram(mState, Chunk(i, "x"), reply));
    }
    // Every third chunk is lost: chunks 3 and 6.
    EXPECT_EQ((std::vector<TFakeHandling>{FAKE_ANSWERED, FAKE_ANSWERED, FAKE_DROPPED, FAKE_ANSWERED, FAKE_ANSWERED,
                                          FAKE_DROPPED}),
              chunks);
    // Lost chunks are not stored, leaving four of six.
    EXPECT_EQ(4u, mState.chunks.size());

    // A lost reply still applies the command; a command without reply just applies.
    EXPECT_EQ("", Ask("ssedu1", FAKE_APPLIED));
    // gsedu's reply is lost only the first time; the second query then shows the value ssedu1 set.
    EXPECT_EQ("", Ask("gsedu", FAKE_REPLY_DROPPED));
    EXPECT_EQ("gsedu1", Ask("gsedu"));
}

TEST_F(FakeUnitProtocolTest, MuteAcknowledgementsOverridesAndTerminator)
{
    // A muted unit neither applies nor answers, so the label stays at its default.
    mState.mute = true;
    Ask("slablMuted", FAKE_MUTED);
    EXPECT_EQ("Fake unit 1", mState.label);

    mState.mute = false;
    // With acknowledgements on, set commands, blink and fupgr are answered with just their word.
    mState.ackSetCommands = true;
    EXPECT_EQ("slabl", Ask("slablAcked"));
    EXPECT_EQ("blink", Ask("blink"));
    EXPECT_EQ("fupgr", Ask("fupgr"));
    EXPECT_EQ(1u, mState.blinkCount);

    // Overrides, keyed by command word, replace the reply text, even a malformed one, and answer a
    // word such as "gscl?" with any text given.
    mState.replyOverrides["gsubn"] = "gsubn255.x.255.0";
    mState.replyOverrides["gscl?"] = "gscla7 Unasked";
    EXPECT_EQ("gsubn255.x.255.0", Ask("gsubn"));
    EXPECT_EQ("gscla7 Unasked", Ask("gscl?"));

    // HandleDatagram is called directly because Ask expects a trailing 0 byte, and without a
    // terminator the reply ends with the label.
    mState.replyTerminator = false;
    std::string reply;
    CFakeUnitProtocol::HandleDatagram(mState, Wire("glabl"), reply);
    EXPECT_EQ("glablAcked", reply);
}

TEST_F(FakeUnitProtocolTest, IdentifyReplyAnnouncesTheUnit)
{
    mState.port = 40001;
    // Only the exact keyword counts; a trailing 0 byte or a missing last letter does not.
    EXPECT_TRUE(CFakeUnitProtocol::IsIdentify("kelmar_identify"));
    EXPECT_FALSE(CFakeUnitProtocol::IsIdentify(std::string("kelmar_identify\0", 16)));
    EXPECT_FALSE(CFakeUnitProtocol::IsIdentify("kelmar_identif"));
    EXPECT_EQ("<?xml version=\"1.0\" ?><kelmar_identify label=\"Kalvind\"><ip>127.0.0.2</ip><port>40001</port>"
              "</kelmar_identify>",
              CFakeUnitProtocol::BuildIdentifyReply(mState));

    // The announced address and port replace the unit's own in the reply, and the label is escaped
    // for XML: < as &lt;, " as &quot;, & as &amp;.
    mState.announcedIp = CFakeAddress::FromText("10.0.0.9");
    mState.announcedPort = 777;
    mState.deviceType = "K<a\"l&";
    EXPECT_EQ("<?xml version=\"1.0\" ?><kelmar_identify label=\"K&lt;a&quot;l&amp;\"><ip>10.0.0.9</ip>"
              "<port>777</port></kelmar_identify>",
              CFakeUnitProtocol::BuildIdentifyReply(mState));

    // A set identifyReply is returned as is, without checking or escaping.
    mState.identifyReply = "<kelmar_identify label=\"Kalvind\"><ip>10.0.x.5</ip>";
    EXPECT_EQ(*mState.identifyReply, CFakeUnitProtocol::BuildIdentifyReply(mState));
}

TEST(FakeAddressTest, ParsesOnlyFourDottedOctets)
{
    // address starts at 7 so the test can show Parse writes only on success.
    uint32_t address = 7;
    EXPECT_TRUE(CFakeAddress::Parse("192.168.1.20", address));
    // 192, 168, 1, 20 are 0xC0, 0xA8, 0x01, 0x14, most significant first.
    EXPECT_EQ(0xC0A80114u, address);
    EXPECT_EQ("192.168.1.20", CFakeAddress::Format(address));
    // Rejected: empty, too few or too many parts, an octet over 255, an empty part, surrounding
    // spaces, a four-digit octet, a sign, and a port suffix.
    for (const char* text : {"", "1.2.3", "1.2.3.4.5", "1.2.3.256", "1..3.4", " 1.2.3.4", "1.2.3.4 ", "1.2.3.0004",
                             "-1.2.3.4", "1.2.3.4:80"})
    {
        EXPECT_FALSE(CFakeAddress::Parse(text, address)) << text;
    }
    // None of the failed parses changed the address.
    EXPECT_EQ(0xC0A80114u, address);
}

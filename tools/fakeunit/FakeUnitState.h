// Everything one fake lighting-controller unit knows and how it misbehaves when a test asks it to.
#pragma once

#include "tools/fakeunit/FakeActionList.h"
#include "tools/fakeunit/FakeDropRule.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

struct CFakeUnitState
{
    static const unsigned kSceneCount = 256;
    static const unsigned kChunkBytes = 1000;
    // The largest lists that a download takes whole (at most 1024 lists, actions of a list or tasks
    // of an action, 2048 of them in all), shaped for the most restore commands: one list, two
    // actions, the rest tasks.
    static const unsigned kLargestFirstTasks = 1023;
    static const unsigned kLargestSecondTasks = 1022;

    // --- What the unit reports and what set commands change ---
    std::string label;
    // The address the unit believes it has: its socket is bound to it and discovery announces it.
    uint32_t ip = 0;
    // Command port; 0 lets the system pick one when the socket is bound, and the bound port is stored here.
    uint16_t port = 0;
    uint32_t subnetMask = 0xFFFFFF00u;
    std::array<uint8_t, 6> mac{{0x02, 0x00, 0x00, 0x00, 0x00, 0x01}};
    std::array<uint32_t, 3> firmwareVersion{{1, 5, 2}};  // major, minor, build
    std::array<uint32_t, 3> pcbVersion{{2, 1, 0}};
    uint32_t pcbSerial = 1000;
    uint32_t oem = 0;
    unsigned year = 2024, month = 1, day = 1;
    unsigned hours = 12, minutes = 0, seconds = 0;
    uint32_t memories = 16;
    bool duplicate = false;
    uint16_t seup = 0;
    uint16_t seop = 0;
    float sela = 50.0f;
    float selo = 4.0f;
    int32_t seut = 0;
    std::vector<CFakeActionList> actionLists;
    std::vector<std::string> sceneLabels = std::vector<std::string>(kSceneCount);

    // --- Behaviour ---
    // Device type in the discovery reply's "label" attribute.
    std::string deviceType = "Kalvind";
    // Gone from the network: answers neither discovery nor commands, which it records as muted
    // (the engine then expires the unit; one that answers its polls stays listed).
    bool discoverySilent = false;
    // Records command datagrams but neither handles nor answers them.
    bool mute = false;
    // Answers set commands, "blink", "fadef" and "fupgr" with the bare command word.
    bool ackSetCommands = false;
    // Command replies end with one byte 0, like the requests.
    bool replyTerminator = true;
    // Discovery announces these instead of the unit's own address and port.
    std::optional<uint32_t> announcedIp;
    std::optional<uint16_t> announcedPort;
    // Raw discovery reply sent instead of the XML (for malformed replies).
    std::optional<std::string> identifyReply;
    // Reply text per command word, sent instead of the normal reply (the command is still applied).
    std::map<std::string, std::string> replyOverrides;
    // Reply texts per command word, sent in turn instead of the normal reply (a unit whose answers
    // disagree: "gamco5", "gamco7", "gamco5", ...); the command is still applied.
    std::map<std::string, std::vector<std::string>> replyTurns;
    std::map<std::string, std::size_t> replyTurnsTaken;
    // Lost datagrams per command word.
    std::map<std::string, CFakeDropRule> dropRules;
    // Share of command datagrams lost at random on their way to the unit and of replies lost on
    // their way back (0 to 1), drawn from a generator seeded with lossSeed.
    double requestLoss = 0.0;
    double replyLoss = 0.0;
    std::uint32_t lossSeed = 1;
    std::minstd_rand lossRandom;
    bool lossSeeded = false;
    // Command replies leave this long after the command came (a slow unit or a long way), in
    // the order of their commands; and each leaves twice (a network that duplicates datagrams).
    int replyDelayMs = 0;
    bool replyTwice = false;
    // The copy of a reply sent twice leaves this much later than the reply.
    int copyLateMs = 0;
    // Every reply (discovery and commands) leaves from a second socket bound to this address.
    std::optional<uint32_t> replyFromIp;
    // Number of "fprep" replies until the preparation reports 1.
    unsigned prepareSteps = 2;
    // Forces the "fveri" verdict; unset compares the byte sum with the stored chunks.
    std::optional<bool> verdict;
    // After "fupgr" the unit answers nothing, discovery included, for this long.
    int rebootSilenceMs = 0;
    // After the first datagram of this command word that it handles, the unit answers nothing,
    // discovery included, for silentAfterWordMs (a unit that stops answering in the middle of work);
    // a negative length mutes it (mute) until that is changed.
    std::string silentAfterWord;
    int silentAfterWordMs = 0;
    bool silentAfterWordDone = false;
    // Firmware version taken on "fupgr" after a good verification.
    std::optional<std::array<uint32_t, 3>> firmwareAfterUpgrade;

    // --- What the unit was told (firmware upload and plain commands) ---
    bool preparing = false;
    unsigned prepareReplies = 0;
    std::map<uint16_t, std::string> chunks;  // chunk index -> data bytes
    unsigned verifyCount = 0;
    uint32_t lastVerifySum = 0;
    bool lastVerdict = false;
    unsigned upgradeCount = 0;
    unsigned blinkCount = 0;
    unsigned factoryDefaultsCount = 0;
    unsigned clearListsCount = 0;

    // Default values of the unit numbered `number` (from 1) at `address`.
    static CFakeUnitState MakeDefault(unsigned number, uint32_t address);
    // Replaces the action lists by two small lists: a touch-panel list and a trigger list.
    void AddSampleActionLists();
    // Replaces the action lists by `lists` lists of `actions` actions of `tasks` tasks. Every field
    // that a restore sets has a value of its own, so that a lost or shifted one shows; the first
    // list is a touch-panel list and every third list is disabled.
    void AddActionLists(unsigned lists, unsigned actions, unsigned tasks);
    // Replaces the action lists by the largest ones (kLargestFirstTasks): one disabled trigger
    // list of two actions.
    void AddLargestActionLists();
    // Replaces every trigger and task value of the lists by a text a unit may hold ("Red 0",
    // "0x10", " +1", "note C", a stray byte, markup, nothing, ...), each field its own.
    void UseTextValues();

    // The stored chunks joined in index order; false when they are not chunks 1..n with
    // every chunk but the last holding exactly kChunkBytes bytes.
    bool GetImage(std::string& image) const;
    // Sum of every stored chunk byte, modulo 2^32.
    uint32_t GetByteSum() const;
    // "%u.%02u.%u" of a version.
    static std::string FormatVersion(const std::array<uint32_t, 3>& version);
};

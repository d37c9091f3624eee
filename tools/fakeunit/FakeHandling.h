// What a fake unit did with one received datagram.
#pragma once

enum TFakeHandling
{
    FAKE_ANSWERED = 0,      // handled and answered
    FAKE_APPLIED = 1,       // handled; the command has no reply
    FAKE_REJECTED = 2,      // unknown word, malformed argument or index out of range: no change, no reply
    FAKE_DROPPED = 3,       // lost by a drop rule before the unit saw it
    FAKE_REPLY_DROPPED = 4, // handled, but the reply was lost by a drop rule
    FAKE_MUTED = 5          // the unit answers nothing (muted or rebooting): not handled
};

// Short name of a handling, for logs and test messages.
inline const char* FakeHandlingName(TFakeHandling handling)
{
    switch (handling)
    {
    case FAKE_ANSWERED: return "answered";
    case FAKE_APPLIED: return "applied";
    case FAKE_REJECTED: return "rejected";
    case FAKE_DROPPED: return "dropped";
    case FAKE_REPLY_DROPPED: return "reply dropped";
    case FAKE_MUTED: return "muted";
    }
    return "unknown";
}

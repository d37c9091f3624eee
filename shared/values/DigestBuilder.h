// Builds a digest from values of the system's types, each fed as its text.
#pragma once

#include <cstdint>
#include <string>

#include "shared/foundation/names/PlaybackCommand.h"
#include "shared/foundation/names/PlayState.h"
#include "shared/values/ArgumentType.h"
#include "shared/values/Digest.h"
#include "shared/values/SHA1.h"

class CArgument;
class CColour16;
class CColour8;
class CDate;
class CIpAddress;
class CTime;
class CVersion;

// Values are joined with no separator, so adding 12 gives the same digest as
// adding 1 and then 2, or the text "12"; stored digests rely on that.
// Reading the digest does not end the computation: values added afterwards
// extend the same message, and the next digest covers everything added since
// construction.
class CDigestBuilder
{
public:
    CDigestBuilder();

    void Add(std::int32_t value);           // "%i"
    void Add(std::uint32_t value);          // "%u"
    void Add(TArgumentType value);          // "%u"
    void Add(TPlaybackCommand value);       // "%u"
    void Add(TPlayState value);             // "%u"
    void Add(float value);                  // "%f" (0.5 gives 0.500000)
    void Add(const std::string& value);     // its bytes
    void Add(const char* value);            // its bytes up to the NUL; null adds nothing
    void Add(const CVersion& value);        // "%u.%02u.%u"
    void Add(const CIpAddress& value);      // with the port
    void Add(const CDate& value);
    void Add(const CTime& value);           // the stored form
    void Add(const CColour16& value);
    void Add(const CColour8& value);
    void Add(const CArgument& value);       // the display text
    void Add(const CDigest& value);

    // The SHA-1 of everything added so far.
    CDigest GetDigest();

private:
    void AddText(const std::string& text);

    SHA1 mHash;
    // Values were added since the digest was last read, or it was never read.
    bool mDirty;
    CDigest mDigest;
};

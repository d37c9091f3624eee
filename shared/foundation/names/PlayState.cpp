// Names of the TPlayState values.
#include "shared/foundation/names/PlayState.h"

#include "shared/foundation/names/NameLookup.h"

static const char* const sNames[] = {
#define TARVO_NAME(id, value, name) name,
    TARVO_PLAY_STATES(TARVO_NAME)
#undef TARVO_NAME
};

static constexpr std::uint32_t sValues[] = {
#define TARVO_VALUE(id, value, name) value,
    TARVO_PLAY_STATES(TARVO_VALUE)
#undef TARVO_VALUE
};
// Lets GetTableName index sNames by the raw value, with Paused (1) giving "Paused".
static_assert(AreConsecutiveFrom(sValues, 0), "a value indexes its name");

// "Unknown" itself is never compared: an unmatched text gives Unknown.
static const std::uint32_t sSearchLimit = static_cast<std::uint32_t>(TPlayState::Unknown);

std::string GetPlayStateName(TPlayState state)
{
    // Values 5 and up fall outside the five names and take the "" fallback.
    return GetTableName(sNames, static_cast<std::uint32_t>(state), "");
}

TPlayState GetPlayStateFromName(const std::string& name)
{
    // A miss returns sSearchLimit, 4, which casts to TPlayState::Unknown; "paused" matches at 1.
    return static_cast<TPlayState>(FindTableName<sSearchLimit>(sNames, name));
}

// Notification codes that subjects pass to their observers and that notification messages carry.
#pragma once

#include <cstdint>
#include <string>

// Codes travel as int through CSubject::Notify and CObserver::Update, hence the signed type.
enum TNotify : int
{
#define TARVO_NOTIFY(id, value) id = value,
#define TARVO_NOTIFY_UNNAMED(id, value) id = value,
#include "shared/foundation/names/NotifyList.h"
#undef TARVO_NOTIFY
#undef TARVO_NOTIFY_UNNAMED
};

// The printed name of a code; a code without one gives its decimal digits.
std::string GetNotifyName(std::uint32_t code);

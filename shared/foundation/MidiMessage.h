// Former place of shared/foundation/names/MidiMessage.h, kept so that older includes still build.
#pragma once

#include "shared/foundation/names/MidiMessage.h"

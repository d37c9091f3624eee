// Former place of shared/foundation/names/PlaybackCommand.h, kept so that older includes still build.
#pragma once

#include "shared/foundation/names/PlaybackCommand.h"

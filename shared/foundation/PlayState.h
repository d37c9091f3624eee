// Former place of shared/foundation/names/PlayState.h, kept so that older includes still build.
#pragma once

#include "shared/foundation/names/PlayState.h"

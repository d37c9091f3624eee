// Former place of shared/foundation/names/CueCondition.h, kept so that older includes still build.
#pragma once

#include "shared/foundation/names/CueCondition.h"

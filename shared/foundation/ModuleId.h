// Former place of shared/foundation/names/ModuleId.h, kept so that older includes still build.
#pragma once

#include "shared/foundation/names/ModuleId.h"

// Former place of shared/foundation/names/NameLookup.h, kept so that older includes still build.
#pragma once

#include "shared/foundation/names/NameLookup.h"

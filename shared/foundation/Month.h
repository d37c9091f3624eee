// Former place of shared/foundation/names/Month.h, kept so that older includes still build.
#pragma once

#include "shared/foundation/names/Month.h"

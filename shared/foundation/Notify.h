// Former place of shared/foundation/names/Notify.h, kept so that older includes still build.
#pragma once

#include "shared/foundation/names/Notify.h"

// Former place of shared/foundation/names/MessageId.h, kept so that older includes still build.
#pragma once

#include "shared/foundation/names/MessageId.h"

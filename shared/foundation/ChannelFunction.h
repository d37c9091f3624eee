// Former place of shared/foundation/names/ChannelFunction.h, kept so that older includes still build.
#pragma once

#include "shared/foundation/names/ChannelFunction.h"

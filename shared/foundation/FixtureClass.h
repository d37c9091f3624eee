// Former place of shared/foundation/names/FixtureClass.h, kept so that older includes still build.
#pragma once

#include "shared/foundation/names/FixtureClass.h"

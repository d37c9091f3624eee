// Fixture for the layer check: engine/ including app/ by a relative path.
#include "shared/values/Planted.h"
#include "engine/Other.h"
#include "Other.h"
#include "../app/Proxy.h"

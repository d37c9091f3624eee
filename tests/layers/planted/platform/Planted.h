// Fixture for the layer check: platform/ including a layer above it.
#include <string>
#include "platform/Other.h"
#include "shared/foundation/Log.h"

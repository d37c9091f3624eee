// Fixture for the layer check: shared/ including the toolkit.
#include <SDL.h>
#include "platform/Planted.h"
#include "shared/values/Other.h"
#include "gui/Area.h"

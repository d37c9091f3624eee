// Fixture for the layer check: app/ may include every layer.
#include "engine/Planted.h"
#include "gui/Planted.h"

// Fixture for the layer check: gui/ including engine/ in angle brackets.
#include "shared/values/Planted.h"
#include "gui/Other.h"
#  include <engine/Engine.h>

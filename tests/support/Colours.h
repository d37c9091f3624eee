// Plain opaque colours that the drawing tests paint with and look for.
#pragma once

#include "shared/values/Colour8.h"

const CColour8 kBlack;
const CColour8 kWhite(255, 255, 255);
const CColour8 kRed(255, 0, 0);
const CColour8 kBlue(0, 0, 255);

// Package colours whose high byte is 0x80 name a Windows system colour by its index
// (0x80000000 + index) instead of giving red, green and blue.
#pragma once

#include "package/package_format.h"

namespace ss {

// `color` as red, green and blue (red in the low byte). A system colour becomes the
// colour of the nearest role of the application's palette, or the classic Windows
// colour where no role matches (or no application runs); an unknown index is black.
// Any other value is returned as it is.
Color ResolveColor(Color color);

}  // namespace ss

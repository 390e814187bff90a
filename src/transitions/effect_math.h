// Rounding as the effect geometry is written: Nearest rounds halves to even,
// CeilInt is the smallest integer not below the value.
#pragma once

#include <cmath>

namespace ss {

inline int Nearest(double value) { return static_cast<int>(std::lrint(value)); }

inline int CeilInt(double value) { return static_cast<int>(std::ceil(value)); }

}  // namespace ss

// The effect preview's two sample pictures, drawn by the program: a sunset over
// the sea and a summer meadow, 119 x 95 pixels each.
#pragma once

#include <QImage>

namespace ss {

inline constexpr int kSampleWidth = 119;
inline constexpr int kSampleHeight = 95;

// 0: the sunset, 1: the meadow; opaque 32-bit pictures.
QImage SamplePicture(int which);

}  // namespace ss

// Pixel memory for bitmaps. The show makes full-screen bitmaps all the time; in
// plain heap memory the first touch of each costs thousands of page faults, which
// shows as a slow start and as stutter. Large bitmaps therefore live in anonymous
// memory marked for transparent huge pages.
#pragma once

#include <QImage>

namespace ss {

// A Format_ARGB32 bitmap with every pixel 0; a null image when the size is empty
// or the memory cannot be had.
QImage AllocateZeroedBitmap(int width, int height);

}  // namespace ss

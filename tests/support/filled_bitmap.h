// A bitmap of one pixel value, the usual picture of a raster test.
#pragma once

#include "platform/raster.h"

namespace ss::test {

inline QImage Filled(int width, int height, raster::Pixel pixel) {
    QImage image = raster::NewBitmap(width, height);
    raster::Clear(image, pixel);
    return image;
}

}  // namespace ss::test

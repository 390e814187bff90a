// A bitmap of one pixel value, the usual picture of a raster test, and a checkerboard.
#pragma once

#include "platform/raster.h"

namespace ss::test {

inline QImage Filled(int width, int height, raster::Pixel pixel) {
    QImage image = raster::NewBitmap(width, height);
    raster::Clear(image, pixel);
    return image;
}

inline constexpr raster::Pixel kCheckerDark = 0xFF000000u, kCheckerLight = 0xFFFFFFFFu;

// Dark and light pixels in turn, dark at the top left: any scaling of it shows.
inline QImage Checkerboard(int width, int height) {
    QImage image = raster::NewBitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 2 ? kCheckerLight : kCheckerDark);
    return image;
}

}  // namespace ss::test

// Window geometry is designed in pixels at 96 dpi; the screen's logical dpi
// scales it, as it scales the fonts given in points, so nothing clips or floats.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <cmath>

namespace ss {

class DesignScale {
public:
    DesignScale() : factor_(QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 96.0) {}

    int operator()(int designPixels) const {
        return static_cast<int>(std::lround(designPixels * factor_));
    }
    QRect Rect(int left, int top, int width, int height) const {
        return QRect((*this)(left), (*this)(top), (*this)(width), (*this)(height));
    }
    QSize Size(int width, int height) const { return QSize((*this)(width), (*this)(height)); }

private:
    double factor_;
};

}  // namespace ss

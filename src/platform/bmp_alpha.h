// The alpha of a plain 32-bit BMP. Qt's decoder reads such a file (no bit fields)
// as opaque, yet its fourth byte per pixel is an alpha that counts where a BMP is a
// mask: a pixel of alpha 0 there hides the picture.
#pragma once

#include <QImage>
#include <string>

namespace ss {

// `decoded`, the picture of the file at `path`, with the file's fourth bytes as its
// alpha when the file is a plain 32-bit BMP of that size; otherwise `decoded` as it is.
QImage WithBmpAlpha(const std::string& path, QImage decoded);

}  // namespace ss

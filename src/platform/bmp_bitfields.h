// BMP pixels given by bit fields (16 and 32 bits a pixel, with BI_BITFIELDS or
// BI_ALPHABITFIELDS masks, and 16-bit BI_RGB, whose fields are 5-5-5), decoded
// here: Qt's decoder handles fields wider than 8 bits and odd layouts wrongly and
// widens 5-bit channels by shifting, so white shows as 248. Each field of any width
// is scaled to 8 bits (its largest value becomes 255).
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>

namespace ss {

// The picture of the BMP file `bytes` when its pixels are bit fields; nothing for
// every other BMP (Qt decodes those). Format_ARGB32 when there is an alpha field,
// else Format_RGB32; rows the file does not reach stay 0. Throws PictureError,
// naming `name`, for a picture too large or without pixels.
std::optional<QImage> DecodeBitFieldBmp(const QByteArray& bytes, const std::string& name);

}  // namespace ss

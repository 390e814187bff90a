// Where the frame composer gets its decoded pictures: the package, or in tests any
// other source of images.
#pragma once

#include <QImage>
#include <stop_token>
#include <string>

#include "package/chunk_ref.h"
#include "package/package_reader.h"
#include "platform/picture_loader.h"
#include "render/gif_decoder.h"

namespace ss {

// Each call decodes one picture the package carries; a picture that cannot be
// extracted (the cause named) or does not decode throws PictureError
// (platform/picture_loader.h).
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // `shown` tells from the picture's natural size the size it will be shown at: a
    // larger picture may be decoded at that size.
    virtual QImage ItemPicture(int itemIndex, const ShownSize& shown) = 0;
    virtual QImage MaskPicture(int maskIndex) = 0;
    virtual QImage LogoPicture() = 0;
    virtual QImage BackgroundPicture() = 0;
};

// Extracts each picture to its temporary file, decodes it by its extension and
// deletes the file again, whether or not it decoded.
class PackagePictures final : public PictureSource {
public:
    explicit PackagePictures(const Package& package) : package_(package) {}

    QImage ItemPicture(int itemIndex, const ShownSize& shown) override;
    QImage MaskPicture(int maskIndex) override;
    QImage LogoPicture() override;
    QImage BackgroundPicture() override;

    // Item `itemIndex` read as an animated GIF; throws GifError.
    GifDecoder ItemGif(int itemIndex);

    // Extractions and decodings from now on end early, failing and leaving no file,
    // once `stop` is requested. Set by the thread that uses the pictures.
    void StopWith(std::stop_token stop) { stop_ = std::move(stop); }

private:
    // `bmpAlpha`: a plain 32-bit BMP keeps its alpha (platform/bmp_alpha.h).
    QImage Decode(const ChunkRef& chunk, const std::string& prefix, const std::string& extension,
                  bool bmpAlpha = false, const ShownSize& shown = {});

    const Package& package_;
    std::stop_token stop_;
};

// ".bmp", ".png" or ".gif" by MaskRecord::MaskFormat.
std::string MaskExtension(uint8_t maskFormat);

}  // namespace ss

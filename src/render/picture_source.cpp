/*
 * Takes pictures out of the package by way of temporary files. The item, mask, logo and background
 * pictures share Decode(), which extracts the chunk, loads the file by its extension and removes
 * it. ItemGif() takes the same steps but builds a GifDecoder and reports a failed extraction as
 * GifError.
 */
#include "render/picture_source.h"

#include "package/chunk_extract.h"
#include "platform/bmp_alpha.h"
#include "platform/picture_loader.h"
#include "render/decorations.h"

namespace ss {

// Every value other than the two named ones gives .gif, unknown ones included.
std::string MaskExtension(uint8_t maskFormat) {
    if (maskFormat == kBmpMask) return ".bmp";
    if (maskFormat == kPngMask) return ".png";
    return ".gif";
}

QImage PackagePictures::Decode(const ChunkRef& chunk, const std::string& prefix,
                               const std::string& extension, bool bmpAlpha,
                               const ShownSize& shown) {
    const std::string path = TempFilePath(prefix, extension);
    // Stands before the extraction so that the file is removed on every way out, a failed
    // extraction included.
    const RemovedTempFile removal(path);
    if (std::string failure =
            ExtractChunk(package_.FilePath, path, chunk, MaxPictureFileBytes(), stop_);
        !failure.empty())
        throw PictureError(failure);
    QImage picture = LoadPicture(path, extension, shown, stop_);
    // WithBmpAlpha is given the path too, so the file has to last until it returns.
    return bmpAlpha ? WithBmpAlpha(path, std::move(picture)) : picture;
}

QImage PackagePictures::ItemPicture(int itemIndex, const ShownSize& shown) {
    const ItemRecord& item = package_.ItemTable.at(itemIndex);
    return Decode(ItemChunk(package_, item), "SSIMG", item.Extension, false, shown);
}

GifDecoder PackagePictures::ItemGif(int itemIndex) {
    const ItemRecord& item = package_.ItemTable.at(itemIndex);
    const std::string path = TempFilePath("SSIMG", item.Extension);
    const RemovedTempFile removal(path);
    if (std::string failure =
            ExtractChunk(package_.FilePath, path, ItemChunk(package_, item), MaxPictureFileBytes(), stop_);
        !failure.empty())
        throw GifError(failure);
    // Open() reads the file into memory and the decoder keeps its own frames, so it can outlive
    // the file that `removal` deletes on return.
    return GifDecoder::Open(QString::fromStdString(path));
}

QImage PackagePictures::MaskPicture(int maskIndex) {
    const MaskRecord& mask = package_.MaskTable.at(maskIndex);
    return Decode(MaskChunk(package_, mask), "SSMASK", MaskExtension(mask.MaskFormat),
                  mask.MaskFormat == kBmpMask);
}

QImage PackagePictures::LogoPicture() {
    return Decode(LogoChunk(package_), "SSLG", package_.Header.LogoExt);
}

QImage PackagePictures::BackgroundPicture() {
    return Decode(BackgroundChunk(package_), "SSBG", package_.Header.BackgroundExt);
}

}  // namespace ss

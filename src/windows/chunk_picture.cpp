/*
 * Passes a packaged picture through a temporary file to the decoder, turning the text of an
 * extraction failure into a PictureError.
 */
#include "windows/chunk_picture.h"

#include "package/chunk_extract.h"

namespace ss {

QImage ExtractPicture(const std::string& programFile, const ChunkRef& chunk,
                      const std::string& prefix, const std::string& extension, int64_t maxBytes,
                      const ShownSize& shown) {
    // Lives until the return value is built, so the file outlasts the decoding.
    const RemovedTempFile file(TempFilePath(prefix, extension));
    if (std::string failure = ExtractChunk(programFile, file.Path(), chunk, maxBytes);
        !failure.empty())
        throw PictureError(failure);
    return LoadPicture(file.Path(), extension, shown);
}

}  // namespace ss

#include "windows/chunk_picture.h"

#include "package/chunk_extract.h"
#include "platform/picture_loader.h"

namespace ss {

QImage ExtractPicture(const std::string& programFile, const ChunkRef& chunk,
                      const std::string& prefix, const std::string& extension) {
    const RemovedTempFile file(TempFilePath(prefix, extension));
    if (std::string failure = ExtractChunk(programFile, file.Path(), chunk, MaxPictureFileBytes());
        !failure.empty())
        throw PictureError(failure);
    return LoadPicture(file.Path(), extension);
}

}  // namespace ss

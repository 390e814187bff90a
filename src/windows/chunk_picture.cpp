#include "windows/chunk_picture.h"

#include <filesystem>
#include <system_error>

#include "package/chunk_extract.h"
#include "platform/picture_loader.h"

namespace ss {
namespace {

// Deletes the file when it goes out of scope, however the decoding ended.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        std::error_code ignored;  // a file that was never written has nothing to delete
        std::filesystem::remove(path_, ignored);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

QImage ExtractPicture(const std::string& programFile, const ChunkRef& chunk,
                      const std::string& prefix, const std::string& extension) {
    TemporaryFile file(TempFilePath(prefix, extension));
    if (std::string failure = ExtractChunk(programFile, file.Path(), chunk); !failure.empty())
        throw PictureError(failure);
    return LoadPicture(file.Path(), extension);
}

}  // namespace ss

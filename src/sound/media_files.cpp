#include "sound/media_files.h"

#include <filesystem>
#include <system_error>

#include "platform/private_folder.h"

namespace ss {

bool FileExists(const std::string& path) {
    // The bytes as they are: a name need not be UTF-8.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

void RemoveFile(const std::string& path) {
    if (!path.empty()) RemoveTempFile(path);
}

}  // namespace ss

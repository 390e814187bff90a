// Names of the files extracted into the private folder.
#pragma once

#include <string>
#include <utility>

#include "platform/private_folder.h"

namespace ss {

// An extension from the package made safe to append to a file name: path separators,
// control characters and the second dot of ".." become '_'.
std::string NeutraliseExtension(const std::string& extension);

// TempFolder() + prefix + the neutralised extension: always a file inside TempFolder.
std::string TempFilePath(const std::string& prefix, const std::string& extension);

// Removes the temporary file when it goes out of scope, however its use ended.
class RemovedTempFile {
public:
    explicit RemovedTempFile(std::string path) : path_(std::move(path)) {}
    ~RemovedTempFile() { RemoveTempFile(path_); }
    RemovedTempFile(const RemovedTempFile&) = delete;
    RemovedTempFile& operator=(const RemovedTempFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace ss

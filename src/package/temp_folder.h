// Names of the files extracted into the private folder.
#pragma once

#include <string>

#include "platform/private_folder.h"

namespace ss {

// An extension from the package made safe to append to a file name: path separators,
// control characters and the second dot of ".." become '_'.
std::string NeutraliseExtension(const std::string& extension);

// TempFolder() + prefix + the neutralised extension: always a file inside TempFolder.
std::string TempFilePath(const std::string& prefix, const std::string& extension);

}  // namespace ss

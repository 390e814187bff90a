// The media players' files: the extracted ones are deleted when their player is done.
#pragma once

#include <string>

namespace ss {

bool FileExists(const std::string& path);
// Deleting a file that is not there is fine.
void RemoveFile(const std::string& path);

}  // namespace ss

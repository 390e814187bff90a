// Writes every chunk of a package to a folder, one file per chunk, named by section and
// index with its extension: "logo.png", "items-3.jpg", "melodies-0.mp3".
#pragma once

#include "package/package_reader.h"

#include <string>
#include <vector>

namespace ss {

// Returns one line for each chunk that came out shorter than the package says.
std::vector<std::string> UnpackPackage(const Package& package, const std::string& folder);

}  // namespace ss

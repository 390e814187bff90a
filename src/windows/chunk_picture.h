// Decoding one picture the package carries: extracted to a temporary file,
// decoded, and the file deleted at once.
#pragma once

#include <QImage>
#include <string>

#include "package/chunk_ref.h"

namespace ss {

// Extracts `chunk` of the program file to TempFolder() + `prefix` + `extension`,
// decodes it by its extension and deletes the file, also when decoding failed.
// Throws PictureError when the file cannot be written (naming the cause) or does not
// decode (data missing from the package shows as an empty or short file).
QImage ExtractPicture(const std::string& programFile, const ChunkRef& chunk,
                      const std::string& prefix, const std::string& extension);

}  // namespace ss

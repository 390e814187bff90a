// Decoding one picture the package carries: extracted to a temporary file,
// decoded, and the file deleted at once.
#pragma once

#include <QImage>
#include <string>

#include "package/chunk_ref.h"
#include "platform/picture_loader.h"

namespace ss {

// Extracts `chunk` of the program file to TempFolder() + `prefix` + `extension`,
// decodes it by its extension (what of it `shown` asks for) and deletes the file, also
// when decoding failed. Throws PictureError when the chunk claims more than `maxBytes`
// (by default what the decoder may allocate), when the file cannot be written (naming
// the cause) or does not decode (data missing from the package shows as an empty or
// short file).
QImage ExtractPicture(const std::string& programFile, const ChunkRef& chunk,
                      const std::string& prefix, const std::string& extension,
                      int64_t maxBytes = MaxPictureFileBytes(), const ShownSize& shown = {});

}  // namespace ss

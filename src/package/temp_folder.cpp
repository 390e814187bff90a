/*
 * Builds the path of an extracted file from the folder, a prefix and an extension whose unsafe
 * characters are replaced first.
 */
#include "package/temp_folder.h"

namespace ss {

std::string NeutraliseExtension(const std::string& extension) {
    std::string safe = extension;
    for (size_t i = 0; i < safe.size(); ++i) {
        const auto c = static_cast<unsigned char>(safe[i]);
        // Looks at text already rewritten, so "..." becomes "._.": the third dot follows a '_'.
        const bool doubleDot = c == '.' && i > 0 && safe[i - 1] == '.';
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F || doubleDot) {
            safe[i] = '_';
        }
    }
    return safe;
}

std::string TempFilePath(const std::string& prefix, const std::string& extension) {
    return TempFolder() + prefix + NeutraliseExtension(extension);
}

}  // namespace ss

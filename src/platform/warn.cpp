/*
 * Formats a printf-style message in two passes, measuring and then writing, and sends it to stderr
 * as one line.
 */
#include "platform/warn.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace ss {

void Warn(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list counting;
    va_copy(counting, arguments);
    // Measuring uses up a va_list, hence the copy.
    const int length = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    std::string line = "ssplayer: ";
    if (length > 0) {
        const size_t start = line.size();
        // One extra byte for vsnprintf's terminator, cut off again afterwards.
        line.resize(start + static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data() + start, static_cast<size_t>(length) + 1, format, arguments);
        line.resize(start + static_cast<size_t>(length));
    }
    va_end(arguments);
    line += '\n';
    // One write, so lines from several threads never mix.
    std::fputs(line.c_str(), stderr);
}

}  // namespace ss

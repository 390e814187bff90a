// The picture the small live preview shows instead of the slide show.
#pragma once

#include <QImage>
#include <QSize>
#include <string>

namespace ss {

// The package's preview picture, stretched to `size`; black where the package has
// none. An unreadable package or picture costs one line on stderr and leaves the
// picture black.
QImage LoadPreviewImage(const std::string& programFile, QSize size);

}  // namespace ss

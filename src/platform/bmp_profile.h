// The ICC profile a version 5 BMP embeds (bV5CSType PROFILE_EMBEDDED). A linked
// profile, a file name in the BMP, is never opened: that would let a picture read
// files of the user's choosing.
#pragma once

#include <QByteArray>
#include <QColorSpace>

namespace ss {

// The colour space of the profile the BMP file `bytes` embeds; an invalid one when
// it embeds none, or one Qt cannot read.
QColorSpace EmbeddedBmpProfile(const QByteArray& bytes);

}  // namespace ss

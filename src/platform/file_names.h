// File names are bytes, which need not be UTF-8: a name that is not decodes without
// loss, each byte that is no part of a UTF-8 character standing for itself as a lone
// low surrogate (U+DC80 to U+DCFF), and encodes back to the very same bytes. Valid
// UTF-8 decodes as Qt decodes it.
#pragma once

#include <QString>
#include <string>

namespace ss {

QString DecodeFileName(const std::string& bytes);
std::string EncodeFileName(const QString& name);

}  // namespace ss

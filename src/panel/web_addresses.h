// Web addresses of the configuration windows: how the panel's website button
// reads its address.
#pragma once

#include <QString>

namespace ss {

// `url` with the HTTP scheme prefix in front when it names no scheme of its own
// (a bare "www.example.org/site" or "example.org:8080"); every address the
// program opens goes through this rule.
QString WithHttpPrefix(const QString& url);

}  // namespace ss

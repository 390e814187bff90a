// What the windows and the configuration dialog open web addresses with: the
// desktop's default handler in the program, without waiting; a recorder in tests.
#pragma once

#include <QString>
#include <functional>

namespace ss {

using UrlOpener = std::function<void(const QString& url)>;

}  // namespace ss

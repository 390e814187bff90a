// Web addresses of the configuration windows: how the panel's website button
// reads its address, and how any of them is handed to the desktop.
#pragma once

#include <QString>
#include <functional>

namespace ss {

// Opens an address with the desktop's default handler, without waiting.
using UrlOpener = std::function<void(const QString& url)>;

// `url` with the HTTP scheme prefix in front unless it begins with it (in any
// letter case); another scheme gets the prefix as well.
QString WithHttpPrefix(const QString& url);

}  // namespace ss

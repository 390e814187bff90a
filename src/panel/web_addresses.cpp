/*
 * Tests a lower-case copy, so the address keeps its own letters.
 */
#include "panel/web_addresses.h"

namespace ss {

QString WithHttpPrefix(const QString& url) {
    const QLatin1String prefix("http://");
    return url.toLower().startsWith(prefix) ? url : prefix + url;
}

}  // namespace ss

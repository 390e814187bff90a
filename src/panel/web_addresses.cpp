#include "panel/web_addresses.h"

#include <QRegularExpression>

namespace ss {

QString WithHttpPrefix(const QString& url) {
    // A scheme is a letter, then letters, digits, "+", "-" or "."; the colon after
    // it is followed by no digit, which would make it a host's port.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    return scheme.match(url).hasMatch() ? url : QStringLiteral("http://") + url;
}

}  // namespace ss

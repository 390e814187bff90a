#include "show/exit_address.h"

#include <QProcess>

#include "panel/web_addresses.h"
#include "platform/warn.h"

namespace ss {

void OpenExitAddress(const QString& url) {
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {WithHttpPrefix(url)}))
        Warn("could not start xdg-open for the exit address");
}

}  // namespace ss

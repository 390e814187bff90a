#include "show/exit_address.h"

#include <QProcess>
#include <cstdio>

#include "panel/web_addresses.h"

namespace ss {

void OpenExitAddress(const QString& url) {
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {WithHttpPrefix(url)}))
        std::fprintf(stderr, "ssplayer: could not start xdg-open for the exit address\n");
}

}  // namespace ss

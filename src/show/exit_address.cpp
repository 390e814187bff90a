/*
 * Starts the desktop's opener as a detached process and reports a failed start on stderr.
 */
#include "show/exit_address.h"

#include <QProcess>
#include <cstdio>

namespace ss {

void OpenExitAddress(const QString& url) {
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {url}))
        std::fprintf(stderr, "ssplayer: could not start xdg-open for the exit address\n");
}

}  // namespace ss

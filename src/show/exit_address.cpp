/*
 * Gives the address its HTTP prefix before starting the desktop's opener on it.
 */
#include "show/exit_address.h"

#include "panel/web_addresses.h"
#include "platform/helper_environment.h"
#include "platform/warn.h"

namespace ss {

void OpenExitAddress(const QString& url) {
    // A failed start only warns; the caller is not told.
    if (!StartUserProgram(QStringLiteral("xdg-open"), {WithHttpPrefix(url)}))
        Warn("could not start xdg-open for the exit address");
}

}  // namespace ss

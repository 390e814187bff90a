// Opening the exit web address when the show has ended.
#pragma once

#include <QString>

namespace ss {

// Hands `url` to the desktop's opener (xdg-open) as a single argument, without a
// shell, and does not wait for it; an address without a scheme is opened as an
// HTTP address.
void OpenExitAddress(const QString& url);

}  // namespace ss

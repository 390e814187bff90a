// Enter in the panel's dialogs, as in any dialog: it presses the button that has
// the focus, and the default button only when no other button has it.
#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace ss {

// Enter and Return anywhere in `window` press its focused push or tool button,
// else `defaultButton`.
void PressFocusedButtonOnEnter(QWidget& window, QAbstractButton& defaultButton);

}  // namespace ss

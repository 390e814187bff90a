#include "panel/enter_key.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace ss {

void PressFocusedButtonOnEnter(QWidget& window, QAbstractButton& defaultButton) {
    for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, &window);
        QObject::connect(shortcut, &QShortcut::activated, &window, [&window, &defaultButton] {
            // Check boxes and radio buttons are buttons too, but Enter on them
            // means the dialog's default, as elsewhere on the desktop.
            QWidget* focus = window.focusWidget();
            const bool pressable =
                qobject_cast<QPushButton*>(focus) != nullptr || qobject_cast<QToolButton*>(focus);
            (pressable ? *static_cast<QAbstractButton*>(focus) : defaultButton).click();
        });
    }
}

}  // namespace ss

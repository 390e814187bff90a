/*
 * Writes a message to stderr unless the caller opts out, then, unless dialogs are suppressed,
 * blocks in a modal box until it is dismissed.
 */
#include "windows/message_box.h"

#include <cstdio>

#include "windows/application_state.h"

namespace ss {

void ShowMessageBox(QMessageBox::Icon icon, const QString& text, Echo echo) {
    if (echo == Echo::OnStderr) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    if (DialogsSuppressed()) return;
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok);
    box.exec();
}

}  // namespace ss

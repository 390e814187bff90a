#include "host/package_chooser.h"

#include <QDir>
#include <QFileDialog>

namespace ss {

QString ChoosePackageFile() {
    return QFileDialog::getOpenFileName(
        nullptr, QStringLiteral("Choose a screen saver"), QDir::homePath(),
        QStringLiteral("Screen savers (*.scr *.SCR *.exe *.EXE);;All files (*)"));
}

}  // namespace ss

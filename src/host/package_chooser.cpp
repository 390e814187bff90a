#include "host/package_chooser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

#include "host/command_line.h"
#include "platform/helper_environment.h"
#include "platform/warn.h"

namespace ss {

QString SaverFileFilter() {
    // Globs of every case, as the file type's own: the dialogs match names as written
    // (Qt's and GTK's alike), and Windows never cared how a name was written.
    return QStringLiteral("Screen savers (*.[sS][cC][rR] *.[eE][xX][eE]);;All files (*)");
}

QString ChoosePackageFile() {
    return QFileDialog::getOpenFileName(nullptr, QStringLiteral("Choose a screen saver"),
                                        QDir::homePath(), SaverFileFilter());
}

bool PlayChosenPackage(const QString& file, const CommandLine& commandLine) {
    QStringList arguments{QStringLiteral("--package"), file};
    if (commandLine.Verbose) arguments << QStringLiteral("--verbose");
    arguments += commandLine.Arguments;
    const QString program = QCoreApplication::applicationFilePath();
    if (StartUserProgram(program, arguments)) return true;
    Warn("cannot start %s to play %s", qPrintable(program), qPrintable(file));
    return false;
}

}  // namespace ss

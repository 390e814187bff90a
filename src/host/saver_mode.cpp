/*
 * Turns the command line into one SaverMode value. The start name is checked first and can force a
 * show; otherwise the mode letter picks the kind, and the second argument supplies the window
 * where the mode takes one.
 */
#include "host/saver_mode.h"

#include <QFileInfo>

namespace ss {
namespace {

// The second argument as a decimal number; `fallback` when it is missing or not a number.
long long SecondArgument(const QStringList& arguments, long long fallback) {
    if (arguments.size() < 2) return fallback;
    bool ok = false;
    long long value = arguments[1].trimmed().toUpper().toLongLong(&ok, 10);
    return ok ? value : fallback;
}

}  // namespace

QString ModeLetterOf(const QStringList& arguments) {
    if (arguments.isEmpty()) return {};
    // "/s" and "-S" both give "S"; a bare "s" has nothing after its first character and gives an
    // empty letter, which ModeOf treats as configuration.
    return arguments.front().toUpper().mid(1, 1);
}

bool IsPresentationName(const QString& startName) {
    return QFileInfo(startName).suffix().toUpper() == QLatin1String("EXE");
}

SaverMode ModeOf(const CommandLine& commandLine) {
    const QStringList& arguments = commandLine.Arguments;
    const QString letter = ModeLetterOf(arguments);
    SaverMode mode;
    // Set from the letter before the start name is looked at, so a presentation started with "/s"
    // carries it too.
    mode.AsksPassword = letter == QLatin1String("S");
    if (IsPresentationName(commandLine.StartName)) {
        // A number after the mode is no host window then.
        mode.Kind = ModeKind::Show;
        mode.Presentation = true;
    } else if (letter == QLatin1String("P")) {
        mode.Kind = ModeKind::Preview;
        mode.Window = SecondArgument(arguments, -1);
        mode.PreviewFillsWindow = commandLine.PreviewFillsWindow;
    } else if (letter == QLatin1String("S")) {
        mode.Kind = ModeKind::Show;
        mode.Window = SecondArgument(arguments, 0);
    } else if (letter == QLatin1String("A")) {
        mode.Kind = ModeKind::PasswordChange;
    } else {
        // Kind keeps its default, Configuration.
        mode.FromDisplayProperties = letter == QLatin1String("C");
    }
    return mode;
}

}  // namespace ss

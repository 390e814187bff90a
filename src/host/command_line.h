// The player's own command-line options, taken out before the screen-saver mode
// argument is read, and the xscreensaver conventions translated into that argument.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace ss {

class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    // The file that stands for the program's own file: the package at its end,
    // the presentation rule on its name.
    QString ProgramFile;
    // The mode argument first ("/s", "/p", "/c", "/a", ...), then its parameter:
    // the preview's parent window, or for "/s" the window xscreensaver draws in.
    QStringList Arguments;
    bool Help = false;
};

// `arguments` as the application received them, the program path first.
// `xscreensaverWindow` is the XSCREENSAVER_WINDOW variable (empty when unset).
// Throws CommandLineError for an option without its value or a bad window id.
CommandLine ParseCommandLine(const QStringList& arguments, const QString& xscreensaverWindow);

QString HelpText();

}  // namespace ss

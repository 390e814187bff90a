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
    // The file with the package at its end: the running executable, or FILE of --package.
    QString ProgramFile;
    // The name the presentation rule looks at: the one the program was started
    // under, or FILE of --package.
    QString StartName;
    // The mode argument first ("/s", "/p", "/c", "/a", ...), then its parameter:
    // the preview's parent window, or for "/s" the window xscreensaver draws in.
    QStringList Arguments;
    // A preview in xscreensaver's window (-window-id, or XSCREENSAVER_WINDOW without
    // a mode): it fills that window instead of the 152 x 112 of "/p".
    bool PreviewFillsWindow = false;
    bool Help = false;
    bool Version = false;
    // --choose without --package: the package is asked for in a file chooser first.
    bool ChoosePackage = false;
    // --verbose: a line on stderr for every music track started.
    bool Verbose = false;
    // Qt's -platform and -display values, when given.
    QString Platform;
    QString Display;
};

// `arguments` as the program received them, the program path first; Qt's own
// options (-display, -platform, ...) are skipped.
// `xscreensaverWindow` is the XSCREENSAVER_WINDOW variable (empty when unset);
// `ownExecutable` the file of the running program.
// Throws CommandLineError for an unknown option, an option without its value, a bad
// window id or a preview without one.
CommandLine ParseCommandLine(const QStringList& arguments, const QString& xscreensaverWindow,
                             const QString& ownExecutable);

// True when the run shows the package full screen: the "/s" mode, or a presentation.
bool StartsShow(const CommandLine& commandLine);

QString HelpText();
// "ssplayer VERSION", the answer to --version.
QString VersionText();

}  // namespace ss

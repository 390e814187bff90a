/*
 * Turns the program's words into a CommandLine in one pass, then settles what depends on the whole
 * line. The loop steps over Qt's options, records the player's own and collects what remains as
 * the mode and its parameter. Afterwards the xscreensaver options are spliced in as an ordinary
 * "/p" or "/s", XSCREENSAVER_WINDOW fills in for a missing mode, and a preview's window id is
 * checked. Mistakes leave as CommandLineError. The program parses twice, before the application
 * object exists and again after Qt has removed its options, so both forms of the line must be
 * accepted.
 */
#include "host/command_line.h"

#include "host/saver_mode.h"

namespace ss {
namespace {

// A window id as xscreensaver writes it (decimal or 0x-hex), as the decimal text
// the preview argument expects.
QString DecimalWindowId(const QString& text) {
    bool ok = false;
    // Base 0 lets the prefix choose the number base: "0x1e00007" and "31457287" both come out as
    // "31457287".
    qulonglong id = text.trimmed().toULongLong(&ok, 0);
    if (!ok || id == 0) throw CommandLineError("not a window id: " + text.toStdString());
    return QString::number(id);
}

// Qt's own options, which the application object takes out; the parse before it
// exists must skip them too. Qt accepts them with one dash or two.
const QStringList kQtOptionsWithValue = {"-platform",
                                         "-platformpluginpath",
                                         "-platformtheme",
                                         "-plugin",
                                         "-qwindowgeometry",
                                         "-geometry",
                                         "-qwindowtitle",
                                         "-title",
                                         "-qwindowicon",
                                         "-icon",
                                         "-session",
                                         "-style",
                                         "-stylesheet",
                                         "-display",
                                         "-name",
                                         "-visual"};
// These take no value, so the word after them is still read as an argument of its own.
const QStringList kQtFlags = {"-reverse", "-testability", "-sync", "-nograb", "-dograb"};

// A word that reads as an option rather than a mode: "--x", or a dash and a word
// ("-bogus"); "-s" and "-c:123" stay modes.
bool LooksLikeOption(const QString& argument) {
    // The third character decides for a single dash: "-bogus" has a letter there and is an option,
    // "-c:123" has a colon and "-s" has nothing, so both remain modes.
    return argument.startsWith(QLatin1String("--")) ||
           (argument.size() > 2 && argument[0] == QLatin1Char('-') && argument[1].isLetter() &&
            argument[2].isLetter());
}

// The preview's parent as the mode argument "/p" takes it: a decimal window id.
void CheckPreviewWindow(const QStringList& arguments) {
    // The caller has already found a preview mode in the first argument, so front() exists here.
    if (arguments.size() < 2)
        throw CommandLineError(arguments.front().toStdString() + " needs a window id");
    bool ok = false;
    // Only base 10 is accepted, so "/p 0x1e" is refused, while ids from -window-id arrive already
    // converted by DecimalWindowId. Zero is no window either.
    if (arguments[1].toULongLong(&ok, 10) == 0 || !ok)
        throw CommandLineError("not a window id: " + arguments[1].toStdString());
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments, const QString& xscreensaverWindow,
                             const QString& ownExecutable) {
    CommandLine result;
    // The name as typed may be relative to another folder or found through PATH.
    result.ProgramFile = ownExecutable;
    if (!arguments.isEmpty()) result.StartName = arguments.front();
    // Both flags are weighed only after the loop, so --choose and --package may come in either
    // order.
    bool choose = false;
    bool packageGiven = false;
    // xscreensaver's own options give the mode where the first of them stood; an
    // explicit window is a preview inside the host's window, also with -root.
    qsizetype xscreensaverAt = -1;
    QString windowId;
    bool root = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Reduces "--display" to "-display" so that one spelling in the lists covers both; the
        // player's own options below are compared as typed.
        const QString oneDash =
            argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
        if (kQtOptionsWithValue.contains(oneDash)) {
            // A Qt option at the very end without its value is no error here: the index just
            // passes the end and the loop stops.
            if (i + 1 < arguments.size()) {
                if (oneDash == QLatin1String("-platform")) result.Platform = arguments[i + 1];
                if (oneDash == QLatin1String("-display")) result.Display = arguments[i + 1];
            }
            // Steps over the value, or in "-display :1 /s" the ":1" would be collected as the
            // mode.
            ++i;
            continue;
        }
        if (kQtFlags.contains(oneDash)) continue;
        // Takes the next word, whatever it looks like, and moves the loop's own index so that the
        // word is not read again as an argument.
        auto value = [&]() -> QString {
            if (i + 1 >= arguments.size())
                throw CommandLineError(argument.toStdString() + " needs a value");
            return arguments[++i];
        };
        // Parsing goes on after --help, so a later unknown option still throws.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            result.Help = true;
        } else if (argument == QLatin1String("--version")) {
            result.Version = true;
        } else if (argument == QLatin1String("--verbose")) {
            result.Verbose = true;
        } else if (argument == QLatin1String("--choose")) {
            choose = true;
        } else if (argument == QLatin1String("--package")) {
            // Both names change together: the presentation rule must look at FILE, not at the name
            // the player was started under.
            result.ProgramFile = result.StartName = value();
            packageGiven = true;
        } else if (argument.startsWith(QLatin1String("--package="))) {
            // 10 is the length of "--package=".
            result.ProgramFile = result.StartName = argument.mid(10);
            packageGiven = true;
        } else if (argument == QLatin1String("-window-id") ||
                   argument == QLatin1String("--window-id")) {
            // Remembers how many mode words came before the first xscreensaver option; a later one
            // does not move the position.
            if (xscreensaverAt < 0) xscreensaverAt = result.Arguments.size();
            // Converted at once, so a bad id throws even if a later -window-id would replace it.
            windowId = DecimalWindowId(value());
        } else if (argument == QLatin1String("-root") || argument == QLatin1String("--root")) {
            if (xscreensaverAt < 0) xscreensaverAt = result.Arguments.size();
            root = true;
        } else if (LooksLikeOption(argument)) {
            throw CommandLineError("unknown option " + argument.toStdString());
        } else {
            result.Arguments << argument;
        }
    }
    QStringList xscreensaverMode;
    // DecimalWindowId never returns an empty text, so an empty windowId means that the option was
    // not given.
    if (!windowId.isEmpty()) {
        xscreensaverMode = {QStringLiteral("/p"), windowId};
        result.PreviewFillsWindow = true;
    } else if (root) {
        xscreensaverMode = {QStringLiteral("/s")};
        if (!xscreensaverWindow.isEmpty()) xscreensaverMode << DecimalWindowId(xscreensaverWindow);
    }
    // The translated mode goes in where the option stood: "-root 5" has position 0 and becomes "/s
    // 5", or "/s", the window, "5" when XSCREENSAVER_WINDOW is set. A position is only recorded
    // along with -root or a window id, so there is a mode to insert.
    if (xscreensaverAt >= 0)
        result.Arguments = result.Arguments.mid(0, xscreensaverAt) + xscreensaverMode +
                           result.Arguments.mid(xscreensaverAt);
    // This has to follow the splice: with -root the list already holds "/s", and the variable must
    // not turn that show into a preview.
    if (result.Arguments.isEmpty() && !xscreensaverWindow.isEmpty()) {
        result.Arguments << QStringLiteral("/p") << DecimalWindowId(xscreensaverWindow);
        result.PreviewFillsWindow = true;
    }
    // Without its window a preview has nowhere to appear and would never end.
    if (ModeLetterOf(result.Arguments) == QLatin1String("P")) CheckPreviewWindow(result.Arguments);
    // A file named by --package leaves nothing to ask for.
    result.ChoosePackage = choose && !packageGiven;
    return result;
}

// Asked before the application object exists, to decide whether the package is opened early and
// its Flash host prepared.
bool StartsShow(const CommandLine& commandLine) {
    return ModeOf(commandLine).Kind == ModeKind::Show;
}

// Written by hand, apart from the parser: an option added to or changed in ParseCommandLine has to
// be changed here too.
QString HelpText() {
    return QStringLiteral(
        "Usage: ssplayer [--package FILE | --choose] [OPTION]... [MODE [WINDOW]]\n"
        "Plays the screen-saver package at the end of the program's own file.\n"
        "\n"
        "Modes (the character after the first one decides, so /s, -s and /S are alike):\n"
        "  /s            full-screen show\n"
        "  /p WINDOW     preview: a 152x112 child of the X11 window WINDOW (decimal id)\n"
        "  /c, none      configuration\n"
        "  /a            password change (this system has none: the program ends)\n"
        "\n"
        "Options:\n"
        "  --package FILE   play the package at the end of FILE; FILE stands for the\n"
        "                   program's own file, so a FILE named *.EXE runs as a presentation\n"
        "  -window-id ID    the preview filling window ID, in decimal or 0x-hex\n"
        "                   (xscreensaver's settings); it wins over -root\n"
        "  -root            as /s (xscreensaver); with XSCREENSAVER_WINDOW set, the show\n"
        "                   fills that window instead of a window of its own\n"
        "  --choose         without --package, ask for FILE in a file chooser first;\n"
        "                   the program ends when none is chosen\n"
        "  --verbose        a line on stderr for every music track started\n"
        "  -h, --help       this text\n"
        "  --version        the program's version\n"
        "\n"
        "Without a mode argument, XSCREENSAVER_WINDOW (when set) names the preview window.\n"
        "A full-screen show ends as its settings say (mouse move, button, key, Esc).\n"
        "The player runs on X11 (Xwayland in a Wayland session) unless -platform or\n"
        "QT_QPA_PLATFORM names another Qt platform.\n"
        "\n"
        "Exit status: 0 after a show, 1 when the package or the display cannot be\n"
        "opened, 2 for a bad command line or a preview window that does not exist.\n");
}

// The pieces are joined at compile time, so SSPLAYER_VERSION must be defined as a quoted string
// literal.
QString VersionText() { return QStringLiteral("ssplayer " SSPLAYER_VERSION "\n"); }

}  // namespace ss

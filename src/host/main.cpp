// The program entry: takes out the player's own options, chooses the mode from the
// command line and runs it in its window.
#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "flash/flash_plugin_loader.h"
#include "host/command_line.h"
#include "host/mode_runs.h"
#include "host/package_chooser.h"
#include "host/platform_choice.h"
#include "host/saver_mode.h"
#include "host/show_package.h"
#include "panel/about_window.h"
#include "platform/file_names.h"
#include "platform/heap_limits.h"
#include "platform/helper_environment.h"
#include "platform/own_executable.h"
#include "platform/start_trace.h"
#include "platform/termination_signals.h"
#include "platform/warn.h"
#include "platform/x11_display.h"
#include "plugins/plugin_search.h"
#include "sound/media_plugin_loader.h"
#include "windows/application_state.h"
#include "windows/foreign_window.h"

namespace {

std::optional<ss::CommandLine> ParseOrReport(const QStringList& arguments) {
    try {
        return ss::ParseCommandLine(arguments, qEnvironmentVariable("XSCREENSAVER_WINDOW"),
                                    ss::OwnExecutable());
    } catch (const ss::CommandLineError& error) {
        ss::Warn("%s (see ssplayer --help)", error.what());
        return std::nullopt;
    }
}

// The arguments as given: file names are bytes, which QApplication::arguments() would
// not give back when they are not UTF-8.
QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << ss::DecodeFileName(argv[i]);
    return arguments;
}

// Standard output may be a full disk or a closed pipe: that is a failure too.
int PrintAndExit(const QString& text) {
    if (std::fputs(qPrintable(text), stdout) < 0 || std::fflush(stdout) != 0) {
        ss::Warn("cannot write to standard output: %s", std::strerror(errno));
        return 1;
    }
    return 0;
}

// Qt's X11 platform aborts the process when it cannot connect: the display is
// tried first, and its absence is a plain failure.
std::unique_ptr<ss::X11DisplayProbe> ProbeDisplay(const QString& display) {
    const QByteArray name = display.toLocal8Bit();
    auto probe =
        std::make_unique<ss::X11DisplayProbe>(display.isEmpty() ? nullptr : name.constData());
    if (probe->Connected()) return probe;
    if (display.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        ss::Warn("no X display to show on: DISPLAY is not set");
    else
        ss::Warn("cannot open the X display %s",
                 qPrintable(display.isEmpty() ? qEnvironmentVariable("DISPLAY") : display));
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    ss::MarkStartStage("main");
    ss::TuneAllocatorForFrames();
    ss::BoundHelperAllocators();
    // Help and mistakes are answered before a display is needed; the mode is read
    // once Qt has taken out its own options (-display, -platform, ...).
    auto early = ParseOrReport(ArgumentsOf(argc, argv));
    if (!early) return 2;
    if (early->Help || early->Version)
        return PrintAndExit(early->Help ? ss::HelpText() : ss::VersionText());
    const ss::PlatformChoice platform =
        ss::ChoosePlatform(early->Platform, qEnvironmentVariable("QT_QPA_PLATFORM"));
    std::unique_ptr<ss::X11DisplayProbe> display;
    if (platform.IsX11() && !(display = ProbeDisplay(early->Display))) return 1;

    // The web engine must be set up before the application object exists. The media
    // plugin lives beside the Flash host and is loaded only when something plays.
    const QStringList pluginFolders = ss::PluginFolders(ss::OwnExecutable());
    ss::SetMediaPluginFolders(pluginFolders);
    // Only a show of a package with Flash items loads the Flash host.
    std::optional<ss::ShowPackage> showPackage;
    if (ss::StartsShow(*early)) showPackage.emplace(early->ProgramFile);
    if (showPackage && showPackage->NeedsFlashHost()) ss::PrepareFlashHost(pluginFolders);
    // Set for Qt alone: the programs the player starts (a browser) choose their own.
    if (platform.ByDefault) qputenv("QT_QPA_PLATFORM", platform.Name.toLocal8Bit());
    QApplication app(argc, argv);
    if (platform.ByDefault) qunsetenv("QT_QPA_PLATFORM");
    display.reset();
    ss::MarkStartStage("application");
    // The application object took its own options out of argv.
    auto commandLine = ParseOrReport(ArgumentsOf(argc, argv));
    if (!commandLine) return 2;
    ss::SetApplicationTitle(QStringLiteral("Screen Saver"));
    QApplication::setWindowIcon(ss::ProgramIcon());
    ss::SetVerboseLog(commandLine->Verbose);
    if (commandLine->ChoosePackage) {
        // A menu entry names no file: without a choice there is nothing to play. The
        // choice plays in a new process, as a package with Flash items needs its host
        // set up before the application object exists.
        const QString chosen = ss::ChoosePackageFile();
        if (chosen.isEmpty()) return 0;
        return ss::PlayChosenPackage(chosen, *commandLine) ? 0 : 1;
    }
    // A session manager or xscreensaver may stop the player while the show is
    // still being set up; that ends it in order too.
    ss::CatchTerminationSignals();

    try {
        return ss::RunMode(*commandLine, ss::ModeOf(*commandLine),
                           showPackage ? &*showPackage : nullptr);
    } catch (const ss::ForeignWindowError& error) {
        ss::Warn("%s", error.what());
        return 2;
    }
}

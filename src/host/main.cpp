// The program entry: takes out the player's own options, creates the main window
// (whose creation chooses the mode and starts the show) and runs the event loop.
#include <QApplication>
#include <cstdio>
#include <optional>

#include "flash/flash_scheme.h"
#include "host/command_line.h"
#include "host/mode_component.h"
#include "platform/own_executable.h"
#include "platform/termination_signals.h"
#include "show/application_state.h"
#include "show/saver_window.h"

namespace {

std::unique_ptr<ss::ScreenSaverMode> CreateModeComponent(const QStringList& arguments, QWidget& form,
                                                         ss::ModeHandlers handlers) {
    auto component = std::make_unique<ss::ModeComponent>(form, arguments);
    component->AutoEnable = false;
    // With no panel to open, the component falls back to its message.
    component->ConfigurationBoxStyle = ss::TConfigBoxStyle::cbsPanel;
    component->OnPreviewActive = [h = handlers.PreviewActive](ss::ModeComponent&) { h(); };
    component->OnMainSaverActive = [h = handlers.MainSaverActive](ss::ModeComponent&) { h(); };
    component->OnConfigBoxActive = [h = handlers.ConfigBoxActive](ss::ModeComponent&) { h(); };
    component->Loaded();
    return component;
}

std::optional<ss::CommandLine> ParseOrReport(const QStringList& arguments) {
    try {
        return ss::ParseCommandLine(arguments, qEnvironmentVariable("XSCREENSAVER_WINDOW"), ss::OwnExecutable());
    } catch (const ss::CommandLineError& error) {
        std::fprintf(stderr, "ssplayer: %s\n\n%s", error.what(), qPrintable(ss::HelpText()));
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Help and mistakes are answered before a display is needed; the mode is read
    // once Qt has taken out its own options (-display, -platform, ...).
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i) rawArguments << QString::fromLocal8Bit(argv[i]);
    auto early = ParseOrReport(rawArguments);
    if (!early) return 2;
    if (early->Help) {
        std::fputs(qPrintable(ss::HelpText()), stdout);
        return 0;
    }

    // The Flash host's page scheme must be known before the application exists;
    // the web engine itself starts only for a package with Flash items.
    ss::RegisterFlashScheme();
    QApplication app(argc, argv);
    auto commandLine = ParseOrReport(QApplication::arguments());
    if (!commandLine) return 2;
    ss::SetApplicationTitle(QStringLiteral("Screen Saver"));

    try {
        ss::SaverWindow window(commandLine->ProgramFile, commandLine->StartName,
                             [&](QWidget& form, ss::ModeHandlers handlers) {
            return CreateModeComponent(commandLine->Arguments, form, std::move(handlers));
        });
        if (ss::TerminationRequested()) return ss::TerminationStatus();
        ss::FinishOnTerminationSignals(window, [&window] { window.FinishScreenSaver(true); });
        window.show();
        int status = QApplication::exec();
        return ss::TerminationRequested() ? ss::TerminationStatus() : status;
    } catch (const ss::ForeignWindowError& error) {
        std::fprintf(stderr, "ssplayer: %s\n", error.what());
        return 2;
    }
}

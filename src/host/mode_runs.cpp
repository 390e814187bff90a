#include "host/mode_runs.h"

#include <QApplication>
#include <functional>

#include "panel/config_dialog.h"
#include "panel/config_panel.h"
#include "platform/termination_signals.h"
#include "platform/x11_key_grab.h"
#include "platform/x11_windows.h"
#include "show/exit_address.h"
#include "show/show_window.h"
#include "windows/preview_window.h"

namespace ss {
namespace {

const char kDisplayPropertiesTitle[] = "Display Properties";

// Runs the event loop with `window` on screen; the system stopping the player
// ends it through `endProgram`.
int Run(QWidget& window, const TerminationRequest* termination,
        const std::function<void()>& endProgram) {
    // Print Screen reaches this program, not a screenshot tool, while it runs.
    PrintScreenGrab printScreenGrab;
    FinishOnTerminationSignals(window, endProgram);
    window.show();
    const int status = QApplication::exec();
    return termination != nullptr && termination->Requested() ? termination->Status() : status;
}

int RunShow(const CommandLine& commandLine, const SaverMode& mode, ShowPackage* showPackage) {
    PackageSource source;
    if (showPackage != nullptr) source = [showPackage] { return showPackage->Take(); };
    ShowWindow window(commandLine.ProgramFile,
                      ShowMode{mode.Presentation, mode.AsksPassword,
                               mode.Window > 0 ? static_cast<unsigned long>(mode.Window) : 0},
                      std::move(source));
    window.Place();
    if (!window.Start()) return window.Termination().Status();
    return Run(window, &window.Termination(), [&window] { window.EndProgram(); });
}

int RunPreview(const CommandLine& commandLine, const SaverMode& mode) {
    PreviewWindow window(commandLine.ProgramFile);
    if (mode.Window != -1)
        window.PlaceInto(static_cast<unsigned long>(mode.Window), mode.PreviewFillsWindow);
    window.LoadPicture();
    return Run(window, nullptr, [&window] { window.close(); });
}

int RunConfiguration(const CommandLine& commandLine, const SaverMode& mode) {
    ConfigDialog dialog(commandLine.ProgramFile, OpenExitAddress);
    // X11 has no disabled state for another program's window; raising it is what is left.
    if (mode.FromDisplayProperties)
        BringX11WindowToFront(FindTopLevelWindow(kDisplayPropertiesTitle));
    if (dialog.Termination().Requested()) return dialog.Termination().Status();
    return Run(dialog, &dialog.Termination(), [&dialog] { dialog.EndProgram(); });
}

}  // namespace

int RunMode(const CommandLine& commandLine, const SaverMode& mode, ShowPackage* showPackage) {
    switch (mode.Kind) {
        case ModeKind::Show:
            return RunShow(commandLine, mode, showPackage);
        case ModeKind::Preview:
            return RunPreview(commandLine, mode);
        case ModeKind::Configuration:
            return RunConfiguration(commandLine, mode);
        case ModeKind::PasswordChange:
            // No password-change service exists on this platform: the work is done.
            return 0;
    }
    return 0;
}

}  // namespace ss

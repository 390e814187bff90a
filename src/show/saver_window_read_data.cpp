// SaverWindow::ReadData: the package, the user's settings and what the show
// prepares from them before the first item.
#include <QMessageBox>
#include <QPointer>
#include <cstdio>

#include "package/ui_string_table.h"
#include "package/windows1252.h"
#include "platform/registry.h"
#include "settings/user_settings.h"
#include "show/application_state.h"
#include "show/cursor_visibility.h"
#include "show/item_display.h"
#include "show/message_box.h"
#include "show/saver_window.h"

namespace ss {

bool SaverWindow::ReadData(bool FromConfigPanel) {
    try {
        package_ = ReadPackage(programFile_.toStdString(), !FromConfigPanel);
        LoadUiStringTable(package_.Strings.UiStringTableText(), "Screen Saver");
        settings_ = ReadUserSettings(Registry::CurrentUser(), package_);
        exitUrl_ = FromWindows1252(package_.Strings.ExitUrl());
        const QString saverName = FromWindows1252(package_.Strings.SaverName());
        SetApplicationTitle(saverName);
        setWindowTitle(saverName);
        if (!FromConfigPanel) {
            display_ = std::make_unique<ItemDisplay>(package_, settings_.Stretch, random_, *mainView_);
            // The worker's completion is served after it has cleared its flags: the
            // show may have been closed in between.
            display_->OnTransitionEnd = [window = QPointer<SaverWindow>(this)] {
                if (window && !window->closed_ && window->scheduler_) window->scheduler_->RestartTimer();
            };
        }
        if (PresentationMode) ForcePresentationExitSettings(settings_);
        const Settings& s = settings_;
        exitConditions_.emplace(ExitSettings{s.ExitMouseMove, s.ExitMouseButton, s.ExitKeyboard, s.ExitESC,
                                             PresentationMode, package_.Header.AllowWallpaperKey});
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssplayer: %s: %s\n", programFile_.toLocal8Bit().constData(), error.what());
        display_.reset();
        ShowCursor(true);
        ShowMessageBox(QMessageBox::Critical, QString::fromLatin1(kPackageErrorText));
        RequestTermination(1);
        return false;
    }
}

}  // namespace ss

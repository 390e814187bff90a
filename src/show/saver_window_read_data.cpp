// SaverWindow::ReadData: the package and the user's settings, for the
// configuration panel or for the show, which prepares from them what it needs
// before the first item.
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>

#include "package/ui_string_table.h"
#include "package/windows1252.h"
#include "panel/config_panel.h"
#include "panel/web_banner.h"
#include "platform/file_names.h"
#include "platform/registry.h"
#include "platform/start_trace.h"
#include "platform/warn.h"
#include "settings/user_settings.h"
#include "show/application_state.h"
#include "show/message_box.h"
#include "show/saver_window.h"

namespace ss {

bool SaverWindow::ReadData(bool FromConfigPanel) {
    try {
        package_ = ReadPackage(EncodeFileName(programFile_), !FromConfigPanel);
        MarkStartStage("package");
        if (FromConfigPanel) panel_->SetWebBanner(package_, LoadBannerImage(package_));
        LoadUiStringTable(package_.Strings.UiStringTableText(), "Screen Saver");
        if (FromConfigPanel) panel_->RenameFormControls();
        settings_ = ReadUserSettings(Registry::CurrentUser(), package_);
        if (FromConfigPanel)
            panel_->Fill(package_, settings_, static_cast<int>(QGuiApplication::screens().size()));
        const QString saverName = FromWindows1252(package_.Strings.SaverName());
        SetApplicationTitle(saverName);
        setWindowTitle(saverName);
        if (!FromConfigPanel)
            session_ = std::make_unique<ShowSession>(*this, *mainView_, std::move(package_),
                                                     std::move(settings_), presentationMode_);
        return true;
    } catch (const RegistryError& error) {
        // The generic box would send the user looking at the package.
        return FailReading(QStringLiteral("The settings file could not be read:\n%1\n\nDelete "
                                          "the file (or correct it) to return to the default "
                                          "settings.")
                               .arg(QString::fromLocal8Bit(error.what())));
    } catch (const std::exception& error) {
        // The box's reasons are those of another system: stderr gets the real one.
        Warn("%s: %s", EncodeFileName(programFile_).c_str(), error.what());
        return FailReading(QString::fromLatin1(kPackageErrorText), Echo::BoxOnly);
    }
}

bool SaverWindow::FailReading(const QString& message, Echo echo) {
    session_.reset();
    ShowCursor(true);
    ShowMessageBox(QMessageBox::Critical, message, echo);
    termination_.Request(1);
    return false;
}

}  // namespace ss

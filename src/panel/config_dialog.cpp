#include "panel/config_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "package/package_reader.h"
#include "package/ui_string_table.h"
#include "package/windows1252.h"
#include "panel/about_window.h"
#include "panel/config_panel.h"
#include "panel/media_sound_preview.h"
#include "panel/playlist_editor.h"
#include "panel/web_banner.h"
#include "platform/file_names.h"
#include "platform/registry.h"
#include "platform/start_trace.h"
#include "settings/user_settings.h"
#include "sound/media_player.h"
#include "sound/media_plugin_loader.h"
#include "windows/application_state.h"
#include "windows/message_box.h"
#include "windows/read_failure.h"

namespace ss {

ConfigDialog::ConfigDialog(QString programFile, UrlOpener openUrl)
    : programFile_(std::move(programFile)), openUrl_(std::move(openUrl)) {
    setWindowTitle(ApplicationTitle());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    panel_ = new ConfigPanel(*this, openUrl_);
    connect(panel_, &ConfigPanel::CloseRequested, this, &QWidget::close);
    filled_ = Fill();
    if (!filled_) {
        termination_.Request(1);
        return;
    }
    setFixedSize(panel_->size());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.center() - rect().center());
    soundPreview_ =
        std::make_unique<MediaSoundPreview>([] { return CreateMediaPlayer(MediaKind::Sound); });
    playlistWindow_ = std::make_unique<PlaylistWindow>(
        soundPreview_.get(),
        [](const QString& text) { ShowMessageBox(QMessageBox::Critical, text); });
    aboutWindow_ = std::make_unique<AboutWindow>(openUrl_);
    panel_->SetPlaylistWindow(playlistWindow_.get());
    panel_->SetAboutWindow(aboutWindow_.get());
}

ConfigDialog::~ConfigDialog() { ReleaseUiStringTable(); }

bool ConfigDialog::Fill() {
    const auto failure = TryRead(programFile_, [this] {
        const Package package = ReadPackage(EncodeFileName(programFile_), false);
        MarkStartStage("package");
        panel_->SetWebBanner(package, LoadBannerImage(package));
        LoadUiStringTable(package.Strings.UiStringTableText(), "Screen Saver");
        panel_->RenameFormControls();
        const Settings settings = ReadUserSettings(Registry::CurrentUser(), package);
        panel_->Fill(package, settings, static_cast<int>(QGuiApplication::screens().size()));
        saverName_ = package.Strings.SaverName();
        const QString saverName = FromWindows1252(saverName_);
        SetApplicationTitle(saverName);
        setWindowTitle(saverName);
    });
    if (!failure) return true;
    ShowMessageBox(QMessageBox::Critical, failure->Text, failure->EchoText);
    return false;
}

void ConfigDialog::EndProgram() {
    endProgramOnClose_ = true;
    if (closed_)
        QCoreApplication::quit();
    else
        close();
}

void ConfigDialog::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        hide();
        SaveSettings();
    }
    event->accept();
    // The playlist editor or the About window may still be open.
    if (endProgramOnClose_) QCoreApplication::quit();
}

void ConfigDialog::SaveSettings() {
    if (!filled_) return;
    try {
        Registry registry = Registry::CurrentUser();
        WriteUserSettings(registry, saverName_, panel_->Values());
    } catch (const RegistryError& error) {
        ShowMessageBox(QMessageBox::Critical,
                       QStringLiteral("The settings could not be saved: %1").arg(error.what()));
        termination_.Request(1);
    }
}

}  // namespace ss

// The configuration panel, the configuration dialog's contents: the web banner,
// five pages of user settings with the effect list and its preview, and the
// About, Website and Close buttons. It is filled from the settings in effect and gives back the
// sixteen values to save; its handlers keep the controls' rules.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "package/package_reader.h"
#include "panel/design_scale.h"
#include "settings/user_settings.h"
#include "windows/url_opener.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace ss {

class BannerImage;
class EffectPreview;
class AboutWindow;
class PlaylistWindow;

class ConfigPanel : public QWidget {
    Q_OBJECT
public:
    // The panel's size before the banner rule: 513 x 366 at 96 dpi.
    static QSize DesignSize();

    // A child of `dialog`, the configuration dialog, at its top left.
    ConfigPanel(QWidget& dialog, UrlOpener openUrl);
    ~ConfigPanel() override;

    // Captions through the package's UI string table.
    void RenameFormControls();
    // Fills the controls from the settings in effect and applies the package's
    // rules (hidden pages, website button, playlist group). `screenCount` decides
    // the dual-monitor group. Throws EffectSelectionError for an "Effect" code
    // without an effect.
    void Fill(const Package& package, const Settings& settings, int screenCount);
    // Shows the banner placeholder when the package has a banner (a null picture
    // leaves its area empty); without one the panel is 69 pixels shorter.
    void SetWebBanner(const Package& package, const QImage& picture);
    // The sixteen values the controls hold.
    Settings Values() const;

    // The windows behind "About..." and "Edit My Playlist..."; without them the
    // buttons do nothing.
    void SetAboutWindow(AboutWindow* about) { about_ = about; }
    void SetPlaylistWindow(PlaylistWindow* playlist) { playlist_ = playlist; }

    // The website address as the panel holds it: "Website..." puts the HTTP
    // prefix in front for good.
    const QString& WebsiteUrl() const { return websiteUrl_; }

    // The position chosen last, kept while a size that ignores it is chosen.
    int PositionTag() const { return static_cast<int>(position_); }

signals:
    // "Close", Enter or Esc.
    void CloseRequested();

private:
    static constexpr int kPlaylistGroupHeight = 183;
    // The order, size and position choices as the settings code them.
    enum class ItemOrder : int32_t { Sequential = 0, Random = 1, Shuffle = 2 };
    enum class ItemSize : int32_t {
        ResizeToFit = 0,
        Stretch = 1,
        Unchanged = 2,
        ResizeIfTooBig = 4
    };
    enum class ItemPosition : int32_t { Centred = 0, Random = 1 };

    void BuildBanner();
    void BuildButtons(QWidget* parent);
    QWidget* BuildGeneralPage();
    QWidget* BuildPositionPage();
    QWidget* BuildEffectsPage();
    QWidget* BuildSoundPage();
    QWidget* BuildBehaviorPage();
    void ApplyPlaylistRules(const PackageHeader& header);
    void SetPlaylistGroupHeight(int designHeight);

    // What the controls do: keep the order, size and position chosen (a size
    // that ignores the position disables its group); keep one exit checked.
    void KeepOrderChoice();
    void KeepSizeChoice();
    void KeepPositionChoice();
    void KeepOneExitChecked(QCheckBox* clicked);
    void OpenWebsite();
    void OpenBannerLink();
    void ShowAbout();
    void EditPlaylist();

    DesignScale dp_;
    UrlOpener openUrl_;
    AboutWindow* about_ = nullptr;
    PlaylistWindow* playlist_ = nullptr;
    QString websiteUrl_;
    QString webBannerUrl_;
    std::string saverName_;
    QString aboutText_;
    ItemOrder order_ = ItemOrder::Sequential;
    ItemSize size_ = ItemSize::ResizeToFit;
    ItemPosition position_ = ItemPosition::Centred;
    int playlistGroupHeight_ = 0;

    QFrame* bannerPlaceHolder_ = nullptr;
    BannerImage* imgBanner_ = nullptr;
    QFrame* configControls_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    QPushButton* btnWebsite_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QWidget* tsGeneral_ = nullptr;
    QWidget* tsPosition_ = nullptr;
    QWidget* tsEffects_ = nullptr;
    QWidget* tsSound_ = nullptr;
    QWidget* tsBehavior_ = nullptr;
    QSpinBox* edSeconds_ = nullptr;
    QRadioButton* rbSequential_ = nullptr;
    QRadioButton* rbRandom_ = nullptr;
    QRadioButton* rbShuffle_ = nullptr;
    QCheckBox* cbDesktop_ = nullptr;
    QRadioButton* rbSizeResize_ = nullptr;
    QRadioButton* rbSizeResizeBig_ = nullptr;
    QRadioButton* rbSizeStretch_ = nullptr;
    QRadioButton* rbSizeNone_ = nullptr;
    QGroupBox* gbPosition_ = nullptr;
    QRadioButton* rbPosCenter_ = nullptr;
    QRadioButton* rbPosRandom_ = nullptr;
    QListWidget* lbEffects_ = nullptr;
    EffectPreview* preview_ = nullptr;
    QSlider* tbEffectSpeed_ = nullptr;
    QCheckBox* cbMute_ = nullptr;
    QGroupBox* gbPlaylist_ = nullptr;
    QRadioButton* rbPlayBuiltIn_ = nullptr;
    QRadioButton* rbPlayMyOwn_ = nullptr;
    QPushButton* btnPlaylistEditor_ = nullptr;
    QCheckBox* cbLoop_ = nullptr;
    QCheckBox* cbShuffle_ = nullptr;
    QCheckBox* cbPlayOneRandom_ = nullptr;
    QCheckBox* cbExitMouseMove_ = nullptr;
    QCheckBox* cbExitMouseButton_ = nullptr;
    QCheckBox* cbExitKeyboard_ = nullptr;
    QCheckBox* cbExitEscape_ = nullptr;
    QGroupBox* gbDualMonitor_ = nullptr;
    QCheckBox* cbDisableDualMonitor_ = nullptr;
};

}  // namespace ss

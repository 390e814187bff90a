#include "panel/config_panel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <array>

#include "package/windows1252.h"
#include "panel/about_window.h"
#include "panel/control_captions.h"
#include "panel/effect_preview.h"
#include "panel/effect_selection.h"
#include "panel/enter_key.h"
#include "panel/playlist_editor.h"
#include "panel/web_addresses.h"
#include "panel/web_banner.h"
#include "settings/playlist_store.h"

namespace ss {
namespace {

constexpr int kDesignWidth = 513;
constexpr int kDesignHeight = 366;
// Part of kDesignHeight: the controls get the remaining 366 - 69 = 297.
constexpr int kBannerHeight = 69;

}  // namespace

QSize ConfigPanel::DesignSize() { return DesignScale().Size(kDesignWidth, kDesignHeight); }

ConfigPanel::ConfigPanel(QWidget& dialog, UrlOpener openUrl)
    : QWidget(&dialog), openUrl_(std::move(openUrl)) {
    setObjectName(QStringLiteral("ConfigPanel"));
    resize(DesignSize());
    BuildBanner();
    configControls_ = new QFrame(this);
    configControls_->setObjectName(QStringLiteral("ConfigControlsPanel"));
    configControls_->setGeometry(
        dp_.Rect(0, kBannerHeight, kDesignWidth, kDesignHeight - kBannerHeight));

    pageControl_ = new QTabWidget(configControls_);
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    pageControl_->setGeometry(dp_.Rect(10, 7, 399, 281));
    pageControl_->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: %1px; height: %2px; }")
                                    .arg(dp_(76) - 8)
                                    .arg(dp_(20)));
    tsGeneral_ = BuildGeneralPage();
    tsPosition_ = BuildPositionPage();
    tsEffects_ = BuildEffectsPage();
    tsSound_ = BuildSoundPage();
    tsBehavior_ = BuildBehaviorPage();
    for (QWidget* page : {tsGeneral_, tsPosition_, tsEffects_, tsSound_, tsBehavior_})
        pageControl_->addTab(page, QString());
    BuildButtons(configControls_);
    SetBuiltInCaptions(*this, ConfigPanelCaptions());

    // "Close" is both the default and the cancel button.
    PressFocusedButtonOnEnter(*this, *btnClose_);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, btnClose_,
            &QPushButton::click);
}

ConfigPanel::~ConfigPanel() = default;

void ConfigPanel::RenameFormControls() { RenameControls(*this, ConfigPanelCaptions()); }

void ConfigPanel::Fill(const Package& package, const Settings& settings, int screenCount) {
    edSeconds_->setValue(settings.Seconds);

    // An order the panel does not offer is kept as stored until the user chooses.
    order_ = static_cast<ItemOrder>(settings.DisplayOrder);
    (order_ == ItemOrder::Random    ? rbRandom_
     : order_ == ItemOrder::Shuffle ? rbShuffle_
                                    : rbSequential_)
        ->setChecked(true);
    cbDesktop_->setChecked(settings.DesktopStart);

    static constexpr std::array<QRadioButton * ConfigPanel::*, 6> kSizeOfStretch = {
        &ConfigPanel::rbSizeResize_,    &ConfigPanel::rbSizeStretch_,
        &ConfigPanel::rbSizeNone_,      &ConfigPanel::rbSizeNone_,
        &ConfigPanel::rbSizeResizeBig_, &ConfigPanel::rbSizeResizeBig_};
    const int stretch = settings.Stretch;
    if (stretch >= 0 && stretch <= 5) (this->*kSizeOfStretch[stretch])->setChecked(true);
    if (stretch == 2 || stretch == 4) rbPosCenter_->setChecked(true);
    if (stretch == 3 || stretch == 5) rbPosRandom_->setChecked(true);
    KeepSizeChoice();
    KeepPositionChoice();

    tbEffectSpeed_->setValue(settings.EffectSpeed);
    TickEffectSelection(*lbEffects_, settings.Effect);

    cbLoop_->setChecked(settings.Loop);
    cbShuffle_->setChecked(settings.ShuffleMelody);
    cbMute_->setChecked(settings.Mute);
    cbPlayOneRandom_->setChecked(settings.PlayOneRandom);
    cbExitMouseMove_->setChecked(settings.ExitMouseMove);
    cbExitMouseButton_->setChecked(settings.ExitMouseButton);
    cbExitKeyboard_->setChecked(settings.ExitKeyboard);
    cbExitEscape_->setChecked(settings.ExitESC);
    // Stored settings without any exit would make a show nothing ends; Esc is
    // the one exit every show knows.
    if (!settings.ExitMouseMove && !settings.ExitMouseButton && !settings.ExitKeyboard &&
        !settings.ExitESC)
        cbExitEscape_->setChecked(true);
    cbDisableDualMonitor_->setChecked(settings.DisableTwoMonitors);
    (settings.UseCustomPlaylist ? rbPlayMyOwn_ : rbPlayBuiltIn_)->setChecked(true);
    gbDualMonitor_->setVisible(screenCount > 1);

    saverName_ = package.Strings.SaverName();
    aboutText_ = FromWindows1252(package.Strings.AboutText());
    websiteUrl_ = FromWindows1252(package.Strings.WebsiteUrl());
    btnWebsite_->setVisible(!websiteUrl_.isEmpty());

    const PackageHeader& h = package.Header;
    const std::pair<QWidget*, bool> pages[] = {{tsGeneral_, h.HideGeneralTab},
                                               {tsPosition_, h.HidePositionTab},
                                               {tsEffects_, h.HideEffectsTab},
                                               {tsSound_, h.HideSoundTab},
                                               {tsBehavior_, h.HideBehaviorTab}};
    for (auto [page, hidden] : pages)
        pageControl_->setTabVisible(pageControl_->indexOf(page), !hidden);
    ApplyPlaylistRules(h);
}

// The rules only hide, disable, check or resize, and nothing here undoes them, so a panel serves
// one package. The height steps build on each other, so their order matters.
void ConfigPanel::ApplyPlaylistRules(const PackageHeader& header) {
    if (!header.AllowCustomPlaylist) {
        for (QWidget* control :
             std::initializer_list<QWidget*>{rbPlayBuiltIn_, rbPlayMyOwn_, btnPlaylistEditor_})
            control->hide();
        // With the rows above gone, the remaining ones close up: cbLoop_ lands at 95 - 74 = 21 and
        // the last row ends at 65 + 19 = 84.
        SetPlaylistGroupHeight(95);
    }
    // There is no built-in list to play, so this replaces the choice Fill has just made, and
    // Values will report it.
    if (header.MelodyCount == 0) {
        rbPlayMyOwn_->setChecked(true);
        rbPlayBuiltIn_->setEnabled(false);
    }
    // A single melody leaves nothing to shuffle or pick from, so only cbLoop_ remains.
    if (header.MelodyCount == 1 && !header.AllowCustomPlaylist) {
        cbShuffle_->hide();
        cbPlayOneRandom_->hide();
        // Follows the step to 95 above, so the rows move down by 16 and cbLoop_ goes from 21 to
        // 37.
        SetPlaylistGroupHeight(111);
    }
}

void ConfigPanel::SetPlaylistGroupHeight(int designHeight) {
    // Measured from the height set last, so this must come before the member is overwritten.
    // Subtracting two scaled heights, instead of scaling their difference, keeps rounding errors
    // from adding up over several calls.
    const int shift = dp_(designHeight) - dp_(playlistGroupHeight_);
    playlistGroupHeight_ = designHeight;
    gbPlaylist_->resize(gbPlaylist_->width(), dp_(designHeight));
    for (QWidget* box : std::initializer_list<QWidget*>{cbLoop_, cbShuffle_, cbPlayOneRandom_})
        box->move(box->x(), box->y() + shift);
}

// Without a picture the banner's space is given up: the controls move to the top and the panel
// gets shorter.
void ConfigPanel::SetWebBanner(const Package& package, const QImage& picture) {
    webBannerUrl_ = FromWindows1252(package.Strings.WebBannerUrl());
    if (package.Header.WebBannerSize <= 0) {
        bannerPlaceHolder_->hide();
        configControls_->move(0, 0);
        // Works from the current height, so this branch may run only once per panel: 366 design
        // pixels become 297, and a second run would take off another 69.
        resize(width(), height() - dp_(kBannerHeight));
        return;
    }
    imgBanner_->setPixmap(QPixmap::fromImage(picture));
    // The hand appears only where imgBannerClick has an address to open.
    if (!webBannerUrl_.isEmpty()) imgBanner_->setCursor(Qt::PointingHandCursor);
}

Settings ConfigPanel::Values() const {
    Settings s;
    s.Seconds = edSeconds_->value();
    s.Stretch = StretchCode(static_cast<int32_t>(size_), static_cast<int32_t>(position_));
    s.DisplayOrder = static_cast<int32_t>(order_);
    s.DesktopStart = cbDesktop_->isChecked();
    s.Loop = cbLoop_->isChecked();
    s.Mute = cbMute_->isChecked();
    s.ShuffleMelody = cbShuffle_->isChecked();
    s.Effect = EffectSelectionOf(*lbEffects_);
    s.EffectSpeed = tbEffectSpeed_->value();
    s.PlayOneRandom = cbPlayOneRandom_->isChecked();
    s.ExitMouseMove = cbExitMouseMove_->isChecked();
    s.ExitMouseButton = cbExitMouseButton_->isChecked();
    s.ExitKeyboard = cbExitKeyboard_->isChecked();
    s.ExitESC = cbExitEscape_->isChecked();
    s.UseCustomPlaylist = rbPlayMyOwn_->isChecked();
    s.DisableTwoMonitors = cbDisableDualMonitor_->isChecked();
    return s;
}

void ConfigPanel::KeepOrderChoice() {
    order_ = rbRandom_->isChecked()    ? ItemOrder::Random
             : rbShuffle_->isChecked() ? ItemOrder::Shuffle
                                       : ItemOrder::Sequential;
}

void ConfigPanel::KeepSizeChoice() {
    const bool keepsSize = rbSizeNone_->isChecked() || rbSizeResizeBig_->isChecked();
    gbPosition_->setEnabled(keepsSize);
    rbPosCenter_->setEnabled(keepsSize);
    rbPosRandom_->setEnabled(keepsSize);
    size_ = rbSizeStretch_->isChecked()     ? ItemSize::Stretch
            : rbSizeNone_->isChecked()      ? ItemSize::Unchanged
            : rbSizeResizeBig_->isChecked() ? ItemSize::ResizeIfTooBig
                                            : ItemSize::ResizeToFit;
}

void ConfigPanel::KeepPositionChoice() {
    position_ = rbPosRandom_->isChecked() ? ItemPosition::Random : ItemPosition::Centred;
}

void ConfigPanel::KeepOneExitChecked(QCheckBox* clicked) {
    for (QCheckBox* box : {cbExitMouseMove_, cbExitMouseButton_, cbExitKeyboard_, cbExitEscape_})
        if (box->isChecked()) return;
    clicked->setChecked(true);
}

void ConfigPanel::OpenWebsite() {
    websiteUrl_ = WithHttpPrefix(websiteUrl_);
    openUrl_(websiteUrl_);
}

void ConfigPanel::OpenBannerLink() {
    if (!webBannerUrl_.isEmpty()) openUrl_(webBannerUrl_);
}

void ConfigPanel::ShowAbout() {
    if (about_ == nullptr) return;
    about_->Fill(FromWindows1252(saverName_), aboutText_, websiteUrl_);
    about_->exec();
}

void ConfigPanel::EditPlaylist() {
    if (playlist_ == nullptr) return;
    Registry registry = Registry::CurrentUser();
    playlist_->SetEntries(LoadPlaylistForEditing(registry, saverName_));
    playlist_->exec();
    SavePlaylist(registry, saverName_, playlist_->Entries());
}

}  // namespace ss

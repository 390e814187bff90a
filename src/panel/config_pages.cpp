// The panel's controls: names, places and design states (their captions are
// in the caption table). Places are
// design pixels at 96 dpi inside their parent.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "panel/config_panel.h"
#include "panel/effect_preview.h"
#include "panel/effect_selection.h"
#include "panel/web_banner.h"
#include "transitions/effect_catalogue.h"

namespace ss {
namespace {

constexpr int kGroupWidth = 377;
constexpr int kRowHeight = 19;
// A row starts at 12 and ends at 12 + 353 = 365, which leaves the same 12 pixels to the right edge
// of a 377 wide group.
constexpr int kRowWidth = 353;

template <typename Widget>
Widget* Named(Widget* widget, const char* name, const QRect& geometry) {
    // The object name ties a control to its entry in the panel's caption table, so a name changed
    // here has to change there too. The geometry arrives already scaled.
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace

void ConfigPanel::BuildBanner() {
    bannerPlaceHolder_ = Named(new QFrame(this), "BannerPlaceHolderPanel", dp_.Rect(0, 0, 513, 69));
    auto* panelWebBanner =
        Named(new QFrame(bannerPlaceHolder_), "PanelWebBanner", dp_.Rect(22, 5, 470, 62));
    panelWebBanner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    imgBanner_ = Named(new BannerImage(panelWebBanner), "imgBanner",
                       QRect(QPoint(1, 1), panelWebBanner->size() - QSize(2, 2)));
    connect(imgBanner_, &BannerImage::Clicked, this, [this] { OpenBannerLink(); });
}

void ConfigPanel::BuildButtons(QWidget* parent) {
    auto button = [&](const char* name, int top) {
        return Named(new QPushButton(parent), name, dp_.Rect(418, top, 83, 25));
    };
    auto* btnAbout = button("btnAbout", 28);
    btnWebsite_ = button("btnWebsite", 60);
    btnClose_ = button("btnClose", 263);
    btnClose_->setDefault(true);
    connect(btnAbout, &QPushButton::clicked, this, [this] { ShowAbout(); });
    connect(btnWebsite_, &QPushButton::clicked, this, [this] { OpenWebsite(); });
    connect(btnClose_, &QPushButton::clicked, this, &ConfigPanel::CloseRequested);
}

namespace {

// Rows of a group: one control per row, 22 design pixels apart from `top`.
template <typename Widget>
Widget* Row(const DesignScale& dp, QWidget* group, const char* name, int top) {
    return Named(new Widget(group), name, dp.Rect(12, top, kRowWidth, kRowHeight));
}

QGroupBox* Group(const DesignScale& dp, QWidget* page, const char* name, int top, int height) {
    return Named(new QGroupBox(page), name, dp.Rect(8, top, kGroupWidth, height));
}

QLabel* Label(const DesignScale& dp, QWidget* parent, const char* name, int left, int top,
              int width) {
    return Named(new QLabel(parent), name, dp.Rect(left, top, width, 17));
}

// The page has no parent yet; it gets its owner when the constructor passes it to addTab.
QWidget* Page(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    return page;
}

}  // namespace

QWidget* ConfigPanel::BuildGeneralPage() {
    QWidget* page = Page("tsGeneral");
    auto* duration = Group(dp_, page, "GroupBox3", 8, 57);
    auto* label12 = Label(dp_, duration, "Label12", 12, 26, 160);
    edSeconds_ = Named(new QSpinBox(duration), "edSeconds", dp_.Rect(176, 22, 56, 22));
    edSeconds_->setRange(1, 60);
    edSeconds_->setValue(5);
    label12->setBuddy(edSeconds_);
    Label(dp_, duration, "Label13", 240, 26, 120);

    auto* gbOrder = Group(dp_, page, "gbOrder", 72, 97);
    rbSequential_ = Row<QRadioButton>(dp_, gbOrder, "rbSequential", 22);
    rbRandom_ = Row<QRadioButton>(dp_, gbOrder, "rbRandom", 44);
    rbShuffle_ = Row<QRadioButton>(dp_, gbOrder, "rbMixed", 66);
    for (QRadioButton* radio : {rbSequential_, rbRandom_, rbShuffle_})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on) KeepOrderChoice();
        });

    auto* startup = Group(dp_, page, "GroupBox2", 176, 49);
    cbDesktop_ = Row<QCheckBox>(dp_, startup, "cbDesktop", 22);
    return page;
}

QWidget* ConfigPanel::BuildPositionPage() {
    QWidget* page = Page("tsPosition");
    auto* gbSize = Group(dp_, page, "gbSize", 8, 113);
    rbSizeResize_ = Row<QRadioButton>(dp_, gbSize, "rbSizeResize", 20);
    rbSizeResizeBig_ = Row<QRadioButton>(dp_, gbSize, "rbSizeResizeBig", 42);
    rbSizeStretch_ = Row<QRadioButton>(dp_, gbSize, "rbSizeStretch", 64);
    rbSizeNone_ = Row<QRadioButton>(dp_, gbSize, "rbSizeNone", 86);
    rbSizeResize_->setChecked(true);
    for (QRadioButton* radio : {rbSizeResize_, rbSizeResizeBig_, rbSizeStretch_, rbSizeNone_})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on) KeepSizeChoice();
        });
    Label(dp_, page, "Label37", 16, 126, 300);

    gbPosition_ = Group(dp_, page, "gbPosition", 150, 73);
    rbPosCenter_ = Row<QRadioButton>(dp_, gbPosition_, "rbPosCenter", 22);
    rbPosRandom_ = Row<QRadioButton>(dp_, gbPosition_, "rbPosRandom", 44);
    rbPosCenter_->setChecked(true);
    gbPosition_->setEnabled(false);
    for (QRadioButton* radio : {rbPosCenter_, rbPosRandom_})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on) KeepPositionChoice();
        });
    return page;
}

QWidget* ConfigPanel::BuildEffectsPage() {
    QWidget* page = Page("tsEffects");
    auto* selection = Group(dp_, page, "GroupBox9", 8, 180);
    lbEffects_ = Named(new QListWidget(selection), "lbEffects", dp_.Rect(12, 20, 224, 150));
    lbEffects_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const EffectEntry& effect : EffectCatalogue()) {
        auto* item = new QListWidgetItem(QLatin1String(effect.Label), lbEffects_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto* selectAll = Named(new QPushButton(selection), "btnSelectAll", dp_.Rect(246, 20, 121, 23));
    auto* selectNone =
        Named(new QPushButton(selection), "btnSelectNone", dp_.Rect(246, 48, 121, 23));
    connect(selectAll, &QPushButton::clicked, this, [this] { TickAllEffects(*lbEffects_, true); });
    connect(selectNone, &QPushButton::clicked, this,
            [this] { TickAllEffects(*lbEffects_, false); });

    auto* panel3 = Named(new QFrame(selection), "Panel3", dp_.Rect(246, 76, 121, 97));
    panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    preview_ = new EffectPreview(panel3);
    preview_->move((panel3->width() - preview_->width()) / 2,
                   (panel3->height() - preview_->height()) / 2);
    preview_->SetSelectedEffect([this] { return lbEffects_->currentRow() + 1; });
    // A click anywhere in the list, or a new current entry, asks for a preview.
    connect(lbEffects_, &QListWidget::itemClicked, preview_, &EffectPreview::RequestPreview);
    connect(lbEffects_, &QListWidget::currentRowChanged, preview_, &EffectPreview::RequestPreview);

    auto* speed = Group(dp_, page, "GroupBox6", 192, 57);
    Label(dp_, speed, "Label16", 12, 26, 60);
    tbEffectSpeed_ =
        Named(new QSlider(Qt::Horizontal, speed), "tbEffectSpeed", dp_.Rect(76, 18, 225, 30));
    tbEffectSpeed_->setRange(1, 10);
    tbEffectSpeed_->setPageStep(1);
    tbEffectSpeed_->setTickPosition(QSlider::TicksBelow);
    tbEffectSpeed_->setTickInterval(1);
    tbEffectSpeed_->setValue(4);
    auto* fast = Label(dp_, speed, "Label26", 309, 26, 56);
    fast->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return page;
}

QWidget* ConfigPanel::BuildSoundPage() {
    QWidget* page = Page("tsSound");
    auto* general = Group(dp_, page, "GroupBox10", 8, 49);
    cbMute_ = Row<QCheckBox>(dp_, general, "cbMute", 22);

    gbPlaylist_ = Group(dp_, page, "gbPlaylist", 64, kPlaylistGroupHeight);
    playlistGroupHeight_ = kPlaylistGroupHeight;
    rbPlayBuiltIn_ =
        Named(new QRadioButton(gbPlaylist_), "rbPlayBuiltIn", dp_.Rect(12, 22, 200, kRowHeight));
    rbPlayMyOwn_ =
        Named(new QRadioButton(gbPlaylist_), "rbPlayMyOwn", dp_.Rect(12, 44, 200, kRowHeight));
    rbPlayBuiltIn_->setChecked(true);
    btnPlaylistEditor_ =
        Named(new QPushButton(gbPlaylist_), "btnPlaylistEditor", dp_.Rect(220, 41, 145, 25));
    connect(btnPlaylistEditor_, &QPushButton::clicked, this, [this] { EditPlaylist(); });
    // Anchored to the group's bottom edge: SetPlaylistGroupHeight moves them.
    cbLoop_ = Row<QCheckBox>(dp_, gbPlaylist_, "cbLoop", kPlaylistGroupHeight - 74);
    cbShuffle_ = Row<QCheckBox>(dp_, gbPlaylist_, "cbShuffle", kPlaylistGroupHeight - 52);
    cbPlayOneRandom_ =
        Row<QCheckBox>(dp_, gbPlaylist_, "cbPlayOneRandom", kPlaylistGroupHeight - 30);
    cbLoop_->setChecked(true);
    return page;
}

QWidget* ConfigPanel::BuildBehaviorPage() {
    QWidget* page = Page("tsBehavior");
    auto* exits = Group(dp_, page, "GroupBox12", 8, 121);
    cbExitMouseMove_ = Row<QCheckBox>(dp_, exits, "cbExitMouseMove", 22);
    cbExitMouseButton_ = Row<QCheckBox>(dp_, exits, "cbExitMouseButton", 44);
    cbExitKeyboard_ = Row<QCheckBox>(dp_, exits, "cbExitKeyboard", 66);
    cbExitEscape_ = Row<QCheckBox>(dp_, exits, "cbExitEscape", 88);
    for (QCheckBox* box : {cbExitMouseMove_, cbExitMouseButton_, cbExitKeyboard_})
        box->setChecked(true);
    // The user's clicks only: filling sets the stored values as they are.
    for (QCheckBox* box : {cbExitMouseMove_, cbExitMouseButton_, cbExitKeyboard_, cbExitEscape_})
        connect(box, &QCheckBox::clicked, this, [this, box] { KeepOneExitChecked(box); });

    gbDualMonitor_ = Group(dp_, page, "gbDualMonitor", 136, 49);
    // The one caption the string table never translates.
    gbDualMonitor_->setTitle(QStringLiteral("Dual Monitor Support"));
    cbDisableDualMonitor_ = Row<QCheckBox>(dp_, gbDualMonitor_, "cbDisableDualMonitor", 22);
    gbDualMonitor_->hide();
    return page;
}

}  // namespace ss

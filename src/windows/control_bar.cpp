#include "windows/control_bar.h"

#include <QCursor>
#include <QToolBar>

#include "windows/control_bar_icons.h"

namespace ss {
namespace {

struct ButtonText {
    BarAction action;
    const char* caption;
    const char* hint;
    bool separatorBefore;
};

// Left to right; these captions are not translated by the package.
constexpr ButtonText kButtons[] = {
    {BarAction::Play, "&Play", "Play", false},   {BarAction::Pause, "P&ause", "Pause", false},
    {BarAction::Back, "&Back", "Back", true},    {BarAction::Next, "&Next", "Next", false},
    {BarAction::Close, "&Close", "Close", true},
};

}  // namespace

ControlBar::ControlBar(PresentationActions& actions, QWidget* parent)
    : QFrame(parent), logic_(*this, actions) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    resize(kControlBarSize);
    auto* toolbar = new QToolBar(this);
    toolbar->setGeometry(1, 1, kControlBarSize.width() - 2, kControlBarSize.height() - 3);
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(28, 28));
    for (const ButtonText& button : kButtons) {
        if (button.separatorBefore) toolbar->addSeparator();
        QAction* action = toolbar->addAction(ControlBarIcon(button.action), QString::fromUtf8(button.caption));
        action->setToolTip(QString::fromUtf8(button.hint));
        connect(action, &QAction::triggered, this, [this, which = button.action] { Trigger(which); });
        actions_[button.action] = action;
    }
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &ControlBar::HideTimerTimer);
    Sync();
}

void ControlBar::Place(QSize screen) { setGeometry(ControlBarRect(screen)); }

void ControlBar::Reveal() {
    logic_.Reveal();
    Sync();
    raise();
}

bool ControlBar::CoversScreenPoint(QPoint globalPos) const {
    return QRect(mapToGlobal(QPoint(0, 0)), size()).contains(globalPos);
}

void ControlBar::Trigger(BarAction action) {
    logic_.Trigger(action);
    Sync();
}

void ControlBar::Start(int milliseconds) { hideTimer_.start(milliseconds); }

void ControlBar::Stop() { hideTimer_.stop(); }

void ControlBar::HideTimerTimer() {
    const bool hidden = logic_.HideTimerFired(CoversScreenPoint(QCursor::pos()));
    Sync();
    if (hidden) emit HiddenByTimer();
}

void ControlBar::Sync() {
    for (auto& [action, qaction] : actions_) qaction->setEnabled(logic_.Enabled(action));
    setVisible(logic_.Visible());
}

}  // namespace ss

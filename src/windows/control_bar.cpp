/*
 * Builds the row of buttons and turns clicks, pointer moves and timer expiry into calls on logic_,
 * which decides what happens. The widget keeps no visibility or enabled state of its own to decide
 * by: after each such call Sync copies the logic's answers onto the actions and the bar. Code that
 * changes the logic by another way has to be followed by Sync too.
 */
#include "windows/control_bar.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QToolButton>

#include "windows/control_bar_icons.h"

namespace ss {
namespace {

struct ButtonText {
    BarAction Action;
    const char* Caption;
    const char* Hint;
    bool SeparatorBefore;
};

// Left to right; these captions are not translated by the package.
constexpr ButtonText kButtons[] = {
    {BarAction::Play, "&Play", "Play", false},   {BarAction::Pause, "P&ause", "Pause", false},
    {BarAction::Back, "&Back", "Back", true},    {BarAction::Next, "&Next", "Next", false},
    {BarAction::Close, "&Close", "Close", true},
};

}  // namespace

ControlBar::ControlBar(PresentationActions& actions, QWidget* parent)
    : QFrame(parent), logic_(hideTimer_, actions) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    resize(kControlBarSize);
    // Flat 32 x 32 buttons around 28 x 28 pictures: five of them and two separators
    // fit the bar's 191 x 38 inside.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(1);
    // Widths add up to 186 of the 191 pixels inside: five buttons (160), two separators (12), six
    // gaps (6) and the side margins (8). The stretch at the end takes the rest.
    for (const ButtonText& text : kButtons) {
        if (text.SeparatorBefore) {
            auto* separator = new QFrame(this);
            separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            separator->setFixedWidth(6);
            row->addWidget(separator);
        }
        auto* action =
            new QAction(ControlBarIcon(text.Action), QString::fromUtf8(text.Caption), this);
        action->setToolTip(QString::fromUtf8(text.Hint));
        connect(action, &QAction::triggered, this, [this, which = text.Action] { Trigger(which); });
        actions_[text.Action] = action;
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setIconSize(QSize(28, 28));
        button->setFixedSize(32, 32);
        row->addWidget(button);
    }
    row->addStretch();
    // The logic starts out hidden, so this hides the bar explicitly; otherwise Qt would show it
    // together with its parent.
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

// The bar has to outlive the action, Close included, because Sync still uses it afterwards.
void ControlBar::Trigger(BarAction action) {
    logic_.Trigger(action);
    Sync();
}

void ControlBar::OnHideTimer() {
    const bool hidden = logic_.HideTimerFired(CoversScreenPoint(QCursor::pos()));
    Sync();
    // Emitted after Sync, so a receiver finds the bar already hidden.
    if (hidden) emit HiddenByTimer();
}

void ControlBar::Sync() {
    for (auto& [action, qaction] : actions_) qaction->setEnabled(logic_.Enabled(action));
    setVisible(logic_.Visible());
}

}  // namespace ss

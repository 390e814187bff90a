// The presentation control bar: a small raised panel with Play, Pause, Back, Next
// and Close, placed at the bottom of the show's full-screen window. Its rules are
// ControlBarLogic's; this widget draws the buttons, runs the hide timer and keeps
// the buttons' enabled states and its own visibility in step with the rules.
#pragma once

#include <QAction>
#include <QFrame>
#include <map>

#include "platform/qt_one_shot_timer.h"
#include "windows/control_bar_logic.h"

namespace ss {

class ControlBar final : public QFrame {
    Q_OBJECT
public:
    // A hidden bar inside `parent`, the full-screen window; `actions` outlives it.
    ControlBar(PresentationActions& actions, QWidget* parent);

    // Moves the bar to its place on a parent covering a screen of `screen` size.
    void Place(QSize screen);
    // A pointer move the show counts: shows the bar and restarts its hide timer.
    void Reveal();
    // Whether `globalPos` lies on the bar (right and bottom edges outside), shown or not.
    bool CoversScreenPoint(QPoint globalPos) const;
    // Runs a button's action, as a click on it does.
    void Trigger(BarAction action);

    const ControlBarLogic& Logic() const { return logic_; }
    QAction* Action(BarAction action) const { return actions_.at(action); }

signals:
    // The bar hid after the pointer rested elsewhere; the pointer hides too.
    void HiddenByTimer();

private:
    void OnHideTimer();
    void Sync();

    // The logic's, which starts and stops it.
    QtOneShotTimer hideTimer_{[this] { OnHideTimer(); }};
    ControlBarLogic logic_;
    std::map<BarAction, QAction*> actions_;
};

}  // namespace ss

#include "show/cursor_visibility.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace ss {
namespace {

int g_showCount = 0;

bool CounterVisible() { return g_showCount >= 0; }

void ApplyTo(QWidget& window, bool visible) {
    if (visible)
        window.unsetCursor();
    else
        window.setCursor(Qt::BlankCursor);
}

// Qt puts the override cursor only on the windows that exist when it is set, and
// a window's native window made or shown since (full screen, new flags, a second
// monitor) shows the arrow once its showing is complete. The show's windows carry
// the cursor themselves, put on again after each showing.
class CursorKeeper final : public QObject {
public:
    void Follow(QWidget& window) {
        std::erase_if(windows_, [](const QPointer<QWidget>& gone) { return gone.isNull(); });
        windows_.emplace_back(&window);
        window.installEventFilter(this);
        ApplyTo(window, CounterVisible());
    }
    void ApplyAll() {
        for (const QPointer<QWidget>& window : windows_)
            if (window) ApplyTo(*window, CounterVisible());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) {
            QTimer::singleShot(0, watched, [window = static_cast<QWidget*>(watched)] {
                // The same cursor again is no change to Qt: go through the arrow.
                window->unsetCursor();
                ApplyTo(*window, CounterVisible());
            });
        }
        return false;
    }

private:
    std::vector<QPointer<QWidget>> windows_;
};

CursorKeeper& Keeper() {
    static CursorKeeper* keeper = new CursorKeeper;  // lives as long as the program
    return *keeper;
}

}  // namespace

int ShowCursor(bool show) {
    bool wasVisible = CounterVisible();
    g_showCount += show ? 1 : -1;
    bool visible = CounterVisible();
    if (qGuiApp != nullptr && wasVisible != visible) {
        if (visible)
            QGuiApplication::restoreOverrideCursor();
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        Keeper().ApplyAll();
    }
    return g_showCount;
}

void FollowCursorVisibility(QWidget& window) { Keeper().Follow(window); }

void CursorSwitch::Set(bool visible) {
    if (visible == visible_) return;
    ShowCursor(visible);
    visible_ = visible;
}

}  // namespace ss

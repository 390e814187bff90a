/*
 * Moves one process-wide counter and changes Qt's override cursor only when visibility flips.
 */
#include "show/cursor_visibility.h"

#include <QCursor>
#include <QGuiApplication>

namespace ss {
namespace {

int g_showCount = 0;

}  // namespace

int ShowCursor(bool show) {
    bool wasVisible = g_showCount >= 0;
    g_showCount += show ? 1 : -1;
    bool visible = g_showCount >= 0;
    // Qt stacks override cursors: 0 to -1 pushes one, -1 to -2 none, so one restore is enough.
    if (qGuiApp != nullptr && wasVisible != visible) {
        if (visible)
            QGuiApplication::restoreOverrideCursor();
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    }
    return g_showCount;
}

void CursorSwitch::Set(bool visible) {
    if (visible == visible_) return;
    ShowCursor(visible);
    visible_ = visible;
}

}  // namespace ss

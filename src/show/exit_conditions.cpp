#include "show/exit_conditions.h"

#include <qnamespace.h>

#include <cstdlib>

namespace ss {

ExitDecision ExitConditions::Decide(InputKind kind, int key, QPoint cursor,
                                    bool cursorInPresentationBar) {
    ExitDecision decision;
    if (suspended_) return decision;

    if (kind == InputKind::MouseMove) {
        if (!lastCursorPos_) {
            lastCursorPos_ = cursor;
            return decision;
        }
        bool moved = std::abs(cursor.x() - lastCursorPos_->x()) > kMoveThreshold ||
                     std::abs(cursor.y() - lastCursorPos_->y()) > kMoveThreshold;
        if (settings_.PresentationMode && moved) {
            lastCursorPos_ = cursor;
            decision.ShowPresentationBar = true;
            decision.ShowCursor = true;
        }
        if (!settings_.ExitMouseMove && moved) {
            decision.ShowCursor = true;
            moved = false;
        }
        decision.Close = moved;
    } else {
        if (settings_.PresentationMode && kind == InputKind::LeftButton && !cursorInPresentationBar)
            decision.NextItem = true;
        // The Print keys are the show's (held system-wide on X11); where no grab can
        // be had, as natively on Wayland, they reach the window and end nothing either.
        bool isKey =
            (kind == InputKind::KeyDown || kind == InputKind::KeyUp) && key != Qt::Key_Print;
        bool isButton = kind == InputKind::LeftButton || kind == InputKind::RightButton ||
                        kind == InputKind::MiddleButton;
        if (isKey && settings_.ExitKeyboard)
            decision.Close = true;
        else if ((kind == InputKind::Activation || isButton) && settings_.ExitMouseButton)
            decision.Close = true;
        else
            decision.Close =
                settings_.ExitESC && kind == InputKind::KeyDown && key == Qt::Key_Escape;
    }

    if (decision.Close && kind == InputKind::KeyDown && key == Qt::Key_F1) decision.UseF1Url = true;
    if (decision.Close && key == Qt::Key_F2 && settings_.AllowWallpaperKey) {
        // Its release comes too, and must not end the show the press kept going.
        decision.SetWallpaper = kind == InputKind::KeyDown;
        decision.Close = false;
    }
    return decision;
}

}  // namespace ss

// A copy of what the screen shows.
#pragma once

#include <QImage>

namespace ss {

// Copies the primary screen's picture onto canvas at (0, 0), as far as both reach.
// Needs a QGuiApplication; leaves canvas alone when there is no screen.
void CopyDesktop(QImage& canvas);

}  // namespace ss

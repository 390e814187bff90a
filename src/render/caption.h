// The caption of an item, drawn over its frame.
#pragma once

#include <QFont>
#include <QImage>

#include "package/package_format.h"

namespace ss {

// The face asked for when the item names none.
inline constexpr char kDefaultCaptionFace[] = "Verdana";

// The caption's font: the item's face (or the default), its size in points at 96
// pixels per inch, and the style bits 1 underline, 2 bold, 4 italic, 8 strike-out.
QFont CaptionFont(const ItemRecord& item);

// Draws the item's caption onto frame: its text box placed at the caption anchor,
// a box of the back colour reaching 5 pixels round it unless transparent, an
// optional black shadow one pixel down and right, and the text. Multi-line captions
// are drawn line by line, antialiased, one "A" height apart; the others in one
// layout, without antialiasing. Needs a QGuiApplication. Empty text draws nothing.
void DrawCaption(const ItemRecord& item, QImage& frame);
// The same onto `part`, which holds the rectangle of a frame of `frameSize` whose
// top left corner is `partAt`.
void DrawCaption(const ItemRecord& item, QImage& part, const QSize& frameSize, QPoint partAt);

}  // namespace ss

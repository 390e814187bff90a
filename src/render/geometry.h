// Where pictures, media panels and anchored overlays go. Rectangles are QRects built
// with raster::Ltrb, so Right and Bottom in the comments are exclusive.
#pragma once

#include <QRect>
#include <QSize>

#include "platform/random.h"

namespace ss {

// Size modes of the "Stretch" setting and of ItemRecord.Stretch; any other value
// fits the picture and places it at random.
enum SizeMode : int {
    kFitCentred = 0,
    kStretchToFrame = 1,
    kNaturalCentred = 2,
    kNaturalRandom = 3,
    kShrinkCentred = 4,
    kShrinkRandom = 5,
};

// The largest rectangle of the source's aspect ratio inside the area, centred; the
// whole area when any of the four values is 0.
QRect FitRect(int areaW, int areaH, int srcW, int srcH);

// The rectangle of the frame a picture item occupies; it may reach beyond the frame.
QRect PlacePicture(int mode, int frameW, int frameH, int picW, int picH, RandomSource& random);

// The bounds of the media panel on a screen for a movie or video of natural size
// natural (left and top 0). Where the natural size is kept the panel is one pixel larger.
QRect PlaceMediaPanel(int mode, const QRect& natural, const QSize& screen, RandomSource& random);

// The rectangle of a boxW x boxH box at an anchor (0 top-left, 1 top-right, 2 top-centre,
// 3 bottom-left, 4 bottom-right, 5 bottom-centre, anything else centre); the margins
// move it inwards from the anchored edges and act as offsets where it is centred.
QRect AnchorRect(int areaW, int areaH, int boxW, int boxH, int anchor, int marginX, int marginY);

}  // namespace ss

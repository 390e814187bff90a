/*
 * Turns a size mode, an area and a picture's size into a rectangle; nothing is drawn here and
 * nothing is kept between calls. PlacePicture and PlaceMediaPanel choose by mode and share FitRect
 * as a scaling step, while AnchorRect works alone from margins. The random modes advance the
 * caller's RandomSource, so asking twice for one picture can give two places: a caller that needs
 * the rectangle again has to keep it.
 */
#include "render/geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/raster.h"

namespace ss {
namespace {

using raster::Ltrb;

// num / den rounded to the nearest integer, ties to even; den > 0, num >= 0.
int RoundDivEven(int64_t num, int64_t den) {
    int64_t quotient = num / den;
    // Doubling the rest avoids halving an odd den: 5 / 2 ties on the even 2 and stays, 7 / 2 ties
    // on 3 and becomes 4.
    const int64_t twiceRest = 2 * (num % den);
    if (twiceRest > den || (twiceRest == den && quotient % 2 != 0)) ++quotient;
    return static_cast<int>(quotient);
}

QRect NaturalCentred(int w, int h, int pw, int ph) {
    const int x = (w - pw) / 2, y = (h - ph) / 2;
    return Ltrb(x, y, x + pw, y + ph);
}

QRect NaturalRandom(int w, int h, int pw, int ph, RandomSource& random) {
    const int dx = w - pw, dy = h - ph;
    // A picture larger than the frame has a negative dx, so it shifts left instead of right: 160
    // wide in a frame of 100, the draw is bounded by 60.
    const int x = random.Next(std::abs(dx)) * (dx > 0 ? 1 : -1);
    const int y = random.Next(std::abs(dy)) * (dy > 0 ? 1 : -1);
    return Ltrb(x, y, x + pw, y + ph);
}

QRect FitRandom(int w, int h, int pw, int ph, RandomSource& random) {
    QRect r = FitRect(w, h, pw, ph);
    // The fitted rectangle is centred, so twice its left is the free width, less one pixel when
    // that is odd. The axis that fills the area stays at 0 and takes no draw.
    if (r.left() > 0) r.moveLeft(random.Next(2 * r.left()));
    if (r.top() > 0) r.moveTop(random.Next(2 * r.top()));
    return r;
}

// Scales to the full height or the full width, whichever the aspect allows; an odd
// scaled size loses one pixel to the halving.
QRect FitCentredByHalves(int w, int h, int pw, int ph) {
    if (pw <= 0 || ph <= 0) return Ltrb(0, 0, w, h);
    if (static_cast<int64_t>(w) * ph > static_cast<int64_t>(h) * pw) {
        // With w 800, h 600 and a 333 x 600 picture, sw is 333 and the edges are 400 - 166 and 400
        // + 166: 332 wide.
        const int sw = static_cast<int>(static_cast<int64_t>(pw) * h / ph);
        return Ltrb(w / 2 - sw / 2, 0, w / 2 + sw / 2, h);
    }
    const int sh = static_cast<int>(static_cast<int64_t>(ph) * w / pw);
    return Ltrb(0, h / 2 - sh / 2, w, h / 2 + sh / 2);
}

}  // namespace

QRect FitRect(int areaW, int areaH, int srcW, int srcH) {
    if (areaW == 0 || areaH == 0 || srcW == 0 || srcH == 0) return Ltrb(0, 0, areaW, areaH);
    int w = areaW, h = areaH;
    // Compares the aspects by cross-multiplying, in 64 bits. A 1000 x 500 source in 800 x 600
    // takes the full width, h becomes 400 and top 100. A very thin source can round to a size of
    // 0.
    if (static_cast<int64_t>(srcW) * areaH >= static_cast<int64_t>(areaW) * srcH)
        h = RoundDivEven(static_cast<int64_t>(areaW) * srcH, srcW);
    else
        w = RoundDivEven(static_cast<int64_t>(areaH) * srcW, srcH);
    const int left = (areaW - w) / 2, top = (areaH - h) / 2;
    return Ltrb(left, top, left + w, top + h);
}

QRect PlacePicture(int mode, int w, int h, int pw, int ph, RandomSource& random) {
    switch (mode) {
        case kFitCentred:
            return FitCentredByHalves(w, h, pw, ph);
        case kStretchToFrame:
            return Ltrb(0, 0, w, h);
        case kNaturalCentred:
            return NaturalCentred(w, h, pw, ph);
        case kNaturalRandom:
            return NaturalRandom(w, h, pw, ph, random);
        case kShrinkCentred:
            return (ph > h || pw > w) ? FitRect(w, h, pw, ph) : NaturalCentred(w, h, pw, ph);
        case kShrinkRandom:
            return (w < pw || h < ph) ? FitRandom(w, h, pw, ph, random)
                                      : NaturalRandom(w, h, pw, ph, random);
        default:
            return FitRandom(w, h, pw, ph, random);
    }
}

QRect PlaceMediaPanel(int mode, const QRect& natural, const QSize& screen, RandomSource& random) {
    const int w = natural.width(), h = natural.height();
    const int sw = screen.width(), sh = screen.height();
    // The natural size plus one pixel: exclusive right and bottom of the natural rectangle, plus
    // one.
    const int panelW = natural.left() + w + 1, panelH = natural.top() + h + 1;
    const bool fits = sw >= w && sh >= h;
    if (mode == kStretchToFrame) return QRect(0, 0, sw, sh);
    if ((mode == kNaturalCentred || mode == kShrinkCentred) && fits)
        return QRect(sw / 2 - panelW / 2, sh / 2 - panelH / 2, panelW, panelH);
    // Centred modes get here only when the natural size does not fit.
    if (mode == kFitCentred || mode == kNaturalCentred || mode == kShrinkCentred) {
        const QRect f = FitRect(sw, sh, w + 1, h + 1);
        return QRect(f.left(), f.top(), f.width() + 1, f.height() + 1);
    }
    // The random modes shrink here too, kNaturalRandom included, unlike in PlacePicture.
    if (!fits) {
        const QRect f = FitRect(sw, sh, w, h);
        const int left = random.Next(sw - f.width());
        const int top = random.Next(sh - f.height());
        return QRect(left, top, f.width(), f.height());
    }
    // Top is drawn before left, the reverse of the branch above; swapping them changes the places
    // a given random sequence yields.
    const int top = random.Next(sh - panelH);
    const int left = random.Next(sw - panelW);
    return QRect(left, top, panelW, panelH);
}

QRect AnchorRect(int areaW, int areaH, int boxW, int boxH, int anchor, int marginX, int marginY) {
    // Margins come from the package unchecked: the sums are made wide, and a box
    // pushed off the area stays just beyond its edge, far enough that the caption's
    // surrounding box and shadow stay off too.
    constexpr int64_t kBeyond = 64;
    const auto place = [](int64_t area, int64_t box, int64_t margin, bool start, bool end) {
        // For area 800, box 100 and margin 20 this gives 20 at the start, 680 at the end and 370
        // centred.
        const int64_t at = start ? margin : end ? area - box - margin : (area - box) / 2 + margin;
        return static_cast<int>(std::clamp(at, -box - kBeyond, area + kBeyond));
    };
    const int x =
        place(areaW, boxW, marginX, anchor == 0 || anchor == 3, anchor == 1 || anchor == 4);
    const int y =
        place(areaH, boxH, marginY, anchor >= 0 && anchor <= 2, anchor >= 3 && anchor <= 5);
    return Ltrb(x, y, x + boxW, y + boxH);
}

}  // namespace ss

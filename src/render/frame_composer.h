// Builds what the show puts on screen for an item: the background, the picture
// placed and composited with its flags and mask, the logo and the caption. Headless:
// it draws into QImages only, so the show, tests and benchmarks drive it alike.
//
// The show calls, in this order:
//   at the start of the show   PaintBackground(client size), then LoadLogo();
//   for every item             BeginFrame(index), then, by the item's kind,
//                                picture (GIF too)   ComposePicture(index, frame)
//                                Flash or video      DrawLogo(frame)
//                                desktop start       CopyDesktop(frame) (platform/desktop_copy.h)
//                              and hands the frame on.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

#include "package/package_reader.h"
#include "platform/random.h"
#include "render/picture_source.h"

namespace ss {

class FrameComposer {
public:
    // `stretch` is the "Stretch" setting. The package, the pictures and the random
    // source must outlive the composer.
    FrameComposer(const Package& package, int stretch, PictureSource& pictures,
                  RandomSource& random);

    // The window colour and the fill colours and pattern, drawn at random where the
    // header asks for that, then BackgroundBitmap at the client size: a copy of the
    // desktop or the fill, with the background picture drawn over it; fills alone wait
    // for the first frame that shows them. A background picture larger than the client
    // area is kept at no more than it shows there. Throws PictureError when the
    // background picture does not decode: the package is then unusable.
    void PaintBackground(const QSize& clientSize);

    // The logo, when the package has one; a logo that does not decode is left out.
    // After PaintBackground: a logo larger than the client area keeps only its part
    // that the area shows.
    void LoadLogo();

    // The frame every item starts from, -1 (no item) included: BackgroundBitmap,
    // repainted first when the header asks for that. A background of fills
    // alone is handed over, not kept: BackgroundBitmap is then null until the next
    // BeginFrame draws it again.
    QImage BeginFrame(int index);

    // Decodes picture item index onto a frame from BeginFrame (a null frame is begun
    // here, when the picture leaves some of the background showing): image flags, mask,
    // placement, then logo and caption. Keeps ItemPicture, ItemMask (scaled down to the
    // picture's place when larger) and PlacementRect; of a picture at its natural size
    // that the frame crops, ItemPicture and PlacementRect are only the part it shows.
    // Throws PictureError when the picture does not decode (ItemPicture and ItemMask
    // are then empty); a mask that does not decode hides the picture instead.
    void ComposePicture(int index, QImage& frame);
    // The same with the item's picture already decoded: an animated GIF's first frame.
    void ComposePicture(int index, QImage& frame, QImage picture);

    // BeginFrame and ComposePicture in one; the background is drawn only where the
    // picture leaves some of it showing. A JPEG picture that fills the whole frame as
    // it is stored may be decoded straight into `canvas` (Format_ARGB32 of the client
    // size), which is then the frame; otherwise the canvas is left undefined.
    QImage PictureFrame(int index, const QImage& canvas = {});

    void DrawLogo(QImage& frame) const;
    // The same onto `part`, which holds the rectangle of a frame of `frameSize` whose
    // top left corner is `partAt`.
    void DrawLogo(QImage& part, const QSize& frameSize, QPoint partAt) const;

    // The size mode of an item: its own, or the "Stretch" setting when it has none.
    int SizeMode(int index) const;
    bool IsGifItem(int index) const;

    Color WindowColor() const { return windowColor_; }
    // The fill of BackgroundBitmap: the header's, or the random choices last drawn.
    Color BackgroundColor() const { return fillColor_; }
    Color BackgroundColor2() const { return fillColor2_; }
    int BackgroundPattern() const { return fillPattern_; }
    const QImage& BackgroundBitmap() const { return background_; }
    const QImage& BackgroundPicture() const { return backgroundPicture_; }
    const QImage& LogoBitmap() const { return logo_; }
    const QImage& ItemPicture() const { return itemPicture_; }
    // Nothing when the item has no mask; an empty image when its mask did not decode.
    const std::optional<QImage>& ItemMask() const { return itemMask_; }
    const QRect& PlacementRect() const { return placementRect_; }
    // Of a GIF item: what lies under PlacementRect on the frame (the background with
    // logo and caption), the size of the part of that rectangle on the frame.
    const QImage& GifBackdrop() const { return gifBackdrop_; }

private:
    void DrawRandomChoices(bool colorsForWindow);
    // BeginFrame's work before the frame: the per-item repaint; another item than a
    // GIF lets the last GIF's backdrop go.
    void StartItem(int index);
    // Fills BackgroundBitmap at the client size and draws the background picture over it.
    void DrawBackground();
    // BackgroundBitmap, drawn first when it was not kept.
    const QImage& Background();
    // BackgroundBitmap as a new frame; let go of when it can be drawn again.
    QImage TakeBackground();
    // Whether BackgroundBitmap stays from one item to the next: a desktop copy cannot
    // be had again, and a picture costs too much to draw again.
    bool KeepsBackground() const;
    // Whether item index names a mask of the mask table.
    bool HasMask(int index) const;
    std::optional<QImage> LoadMask(int index);
    // The part of item index's picture, placed at `placement`, that a frame of
    // frameSize shows, in the picture's own coordinates before its flags; empty where
    // the whole picture is needed.
    QRect ShownPart(int index, const QRect& placement, const QSize& frameSize) const;
    // ComposePicture with the picture's place when it was placed before decoding;
    // `opaqueArgb`: the picture is Format_ARGB32 and opaque already.
    void ComposePicture(int index, QImage& frame, QImage picture,
                        const std::optional<QRect>& placement, bool opaqueArgb = false);
    // Keeps GifBackdrop from the frame before the GIF is drawn onto it.
    void KeepGifBackdrop(const ItemRecord& item, const QImage& background);
    // ComposePicture(index, frame) that may decode into `canvas`.
    void ComposeItemPicture(int index, QImage& frame, const QImage& canvas);
    // Cuts a logo larger than the frame to the part the frame shows.
    void KeepVisibleLogo();

    const Package& package_;
    int stretch_;
    PictureSource& pictures_;
    RandomSource& random_;

    Color windowColor_ = 0;
    Color fillColor_ = 0;
    Color fillColor2_ = 0;
    int fillPattern_ = 1;
    QSize clientSize_;
    QImage background_;
    QImage backgroundPicture_;
    QImage logo_;
    std::optional<QPoint> logoAt_;  // where a cut logo goes; anchored when empty
    QImage itemPicture_;
    std::optional<QImage> itemMask_;
    QRect placementRect_;
    QImage gifBackdrop_;
};

}  // namespace ss

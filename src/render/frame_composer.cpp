#include "render/frame_composer.h"

#include "platform/desktop_copy.h"
#include "platform/media_types.h"
#include "platform/picture_loader.h"
#include "platform/raster.h"
#include "platform/start_trace.h"
#include "platform/warn.h"
#include "render/background_fill.h"
#include "render/caption.h"
#include "render/compositing.h"
#include "render/decorations.h"
#include "render/geometry.h"

namespace ss {

FrameComposer::FrameComposer(const Package& package, int stretch, PictureSource& pictures,
                             RandomSource& random)
    : package_(package), stretch_(stretch), pictures_(pictures), random_(random) {}

void FrameComposer::DrawRandomChoices(bool colorsForWindow) {
    const PackageHeader& header = package_.Header;
    if (header.RandomBackgroundColors) {
        fillColor_ = RandomColor(random_);
        fillColor2_ = RandomColor(random_);
        if (colorsForWindow) windowColor_ = fillColor_;
    }
    if (header.RandomBackgroundPattern) fillPattern_ = RandomPattern(random_);
}

void FrameComposer::PaintBackground(const QSize& clientSize) {
    const PackageHeader& header = package_.Header;
    windowColor_ = fillColor_ = header.BackgroundColor;
    fillColor2_ = header.BackgroundColor2;
    fillPattern_ = header.BackgroundPattern;
    DrawRandomChoices(true);
    clientSize_ = clientSize;
    backgroundPicture_ = QImage();
    if (header.BackgroundPackedSize != 0)
        backgroundPicture_ = BackgroundPictureFor(clientSize, header.BackgroundPictureMode,
                                                  pictures_.BackgroundPicture());
    if (header.BackgroundFromDesktop) {
        background_ = raster::NewBitmap(clientSize.width(), clientSize.height());
        raster::Clear(background_, 0xFF000000u);
        CopyDesktop(background_);
        DrawBackgroundPicture(background_, header.BackgroundPictureMode, backgroundPicture_);
    } else if (KeepsBackground()) {
        DrawBackground();
    } else {
        // Fills alone are drawn when a frame first shows them: a first picture that
        // covers the screen is on it without a frame-sized background drawn before.
        background_ = QImage();
    }
}

void FrameComposer::DrawBackground() {
    if (background_.isNull())
        background_ = raster::NewBitmap(clientSize_.width(), clientSize_.height());
    FillBackground(background_, fillPattern_, fillColor_, fillColor2_, clientSize_);
    DrawBackgroundPicture(background_, package_.Header.BackgroundPictureMode, backgroundPicture_);
}

bool FrameComposer::KeepsBackground() const {
    return package_.Header.BackgroundFromDesktop || !backgroundPicture_.isNull();
}

void FrameComposer::LoadLogo() {
    logo_ = QImage();
    if (package_.Header.LogoPackedSize <= 0) return;
    try {
        logo_ = BuildLogo(pictures_.LogoPicture(), package_.Header.LogoTransparentColor);
        KeepVisibleLogo();
    } catch (const PictureError& error) {
        Warn("the show goes on without its logo: %s", error.what());
    }
}

void FrameComposer::KeepVisibleLogo() {
    logoAt_.reset();
    const PackageHeader& header = package_.Header;
    if (logo_.width() <= clientSize_.width() && logo_.height() <= clientSize_.height()) return;
    // A logo larger than the frame shows only where the two meet: that part is kept,
    // with where it goes.
    const QRect at =
        AnchorRect(clientSize_.width(), clientSize_.height(), logo_.width(), logo_.height(),
                   header.LogoAnchor, header.LogoOffsetX, header.LogoOffsetY);
    const QRect shown = at.intersected(QRect(QPoint(), clientSize_));
    logo_ = shown.isEmpty() ? QImage() : logo_.copy(shown.translated(-at.topLeft()));
    logoAt_ = shown.topLeft();
}

void FrameComposer::DrawLogo(QImage& frame) const { DrawLogo(frame, frame.size(), QPoint()); }

void FrameComposer::DrawLogo(QImage& part, const QSize& frameSize, QPoint partAt) const {
    const PackageHeader& header = package_.Header;
    if (logoAt_) {
        if (!logo_.isNull())
            raster::Blend(part, QRect(*logoAt_ - partAt, logo_.size()), logo_, logo_.rect());
        return;
    }
    DrawAnchored(part, frameSize, partAt, logo_, header.LogoAnchor, header.LogoOffsetX,
                 header.LogoOffsetY);
}

bool FrameComposer::IsGifItem(int index) const {
    if (index < 0 || index >= static_cast<int>(package_.ItemTable.size())) return false;
    return ItemKindOf(package_.ItemTable[index].Extension) == ItemKind::AnimatedGif;
}

int FrameComposer::SizeMode(int index) const {
    const int own = package_.ItemTable.at(index).Stretch;
    return own != -1 ? own : stretch_;
}

QImage FrameComposer::BeginFrame(int index) {
    StartItem(index);
    return TakeBackground();
}

void FrameComposer::StartItem(int index) {
    const PackageHeader& header = package_.Header;
    if (header.RepaintBackgroundPerItem && !header.BackgroundFromDesktop) {
        DrawRandomChoices(false);
        if (KeepsBackground())
            DrawBackground();
        else
            background_ = QImage();
    }
    if (!IsGifItem(index)) gifBackdrop_ = QImage();
}

const QImage& FrameComposer::Background() {
    if (background_.isNull()) DrawBackground();
    return background_;
}

QImage FrameComposer::TakeBackground() {
    // Fills alone cost less to draw again for the next item than to keep: at 4K the
    // kept background would be one more frame-sized picture through every transition,
    // and the frame, then not shared, takes the item's drawing without a copy.
    // A kept background is shared: the first drawing onto the frame copies it, and a
    // picture that covers the frame replaces it without that copy.
    QImage frame = Background();
    if (!KeepsBackground()) background_ = QImage();
    return frame;
}

bool FrameComposer::HasMask(int index) const {
    // An index past the mask table names no mask: the picture shows unmasked.
    const int mask = package_.ItemTable.at(index).MaskIndex;
    return mask >= 0 && mask < static_cast<int>(package_.MaskTable.size());
}

std::optional<QImage> FrameComposer::LoadMask(int index) {
    if (!HasMask(index)) return std::nullopt;
    const ItemRecord& item = package_.ItemTable.at(index);
    try {
        return PrepareMask(pictures_.MaskPicture(item.MaskIndex),
                           package_.MaskTable[item.MaskIndex].MaskFormat);
    } catch (const PictureError& error) {
        Warn("mask %d is left out: %s", item.MaskIndex, error.what());
        return QImage();
    }
}

void FrameComposer::ComposePicture(int index, QImage& frame) {
    ComposeItemPicture(index, frame, {});
}

void FrameComposer::ComposeItemPicture(int index, QImage& frame, const QImage& canvas) {
    itemPicture_ = QImage();
    itemMask_.reset();
    // Placed by its natural size, before it is decoded, so that a large picture is
    // decoded no larger than its place, and at its natural size only where the frame
    // shows it.
    const QSize frameSize = frame.isNull() ? clientSize_ : frame.size();
    std::optional<QRect> placement;
    QRect part;
    QImage picture = pictures_.ItemPicture(index, [&](const QSize& natural) {
        placement = PlacePicture(SizeMode(index), frameSize.width(), frameSize.height(),
                                 natural.width(), natural.height(), random_);
        part = ShownPart(index, *placement, frameSize);
        // Only a picture that is the whole frame as it stands in the file goes there.
        const bool fills = *placement == QRect(QPoint(), frameSize) && natural == frameSize &&
                           package_.ItemTable[index].ImageFlags == 0 && !HasMask(index) &&
                           !IsGifItem(index);
        return Shown(placement->size(), part, fills ? canvas : QImage());
    });
    MarkStartStage("decoded");
    // A picture cut to its part goes where that part is shown.
    if (placement && !part.isEmpty() && picture.size() == part.size() &&
        part.size() != placement->size())
        placement = placement->intersected(QRect(QPoint(), frameSize));
    // Decoded in place: the canvas's pixels are the picture's, opaque already.
    const bool inCanvas = !canvas.isNull() && picture.constBits() == canvas.constBits();
    ComposePicture(index, frame, inCanvas ? canvas : std::move(picture), placement, inCanvas);
}

QRect FrameComposer::ShownPart(int index, const QRect& placement, const QSize& frameSize) const {
    const ItemRecord& item = package_.ItemTable.at(index);
    // A mask is stretched over the whole picture, and a GIF's later frames are drawn
    // into its whole place: those are decoded whole.
    if (IsGifItem(index) || HasMask(index)) return {};
    // The picture's part before its flags turn it: mirroring and flipping move the
    // part of the frame to the other side of the picture.
    QRect shown =
        placement.intersected(QRect(QPoint(), frameSize)).translated(-placement.topLeft());
    if (item.ImageFlags & kMirrorFlag) shown.moveLeft(placement.width() - 1 - shown.right());
    if (item.ImageFlags & kFlipFlag) shown.moveTop(placement.height() - 1 - shown.bottom());
    return shown;
}

void FrameComposer::ComposePicture(int index, QImage& frame, QImage picture) {
    ComposePicture(index, frame, std::move(picture), std::nullopt);
}

void FrameComposer::ComposePicture(int index, QImage& frame, QImage picture,
                                   const std::optional<QRect>& placement, bool opaqueArgb) {
    const ItemRecord& item = package_.ItemTable.at(index);
    if (picture.hasAlphaChannel() && !opaqueArgb) {
        // The picture is drawn onto transparent black: what its transparency covers
        // is black, whatever colour the file keeps there. A GIF keeps its alpha;
        // every other picture ends opaque, so it is drawn over black at once.
        QImage ground = raster::NewBitmap(picture.width(), picture.height());
        if (!IsGifItem(index)) raster::Clear(ground, 0xFF000000u);
        raster::Blend(ground, ground.rect(), picture, picture.rect());
        picture = std::move(ground);
    } else if (picture.format() != QImage::Format_RGB32) {
        picture = std::move(picture).convertToFormat(QImage::Format_ARGB32);
    }
    itemPicture_ = std::move(picture);
    ApplyImageFlags(itemPicture_, item.ImageFlags);

    const QSize frameSize = frame.isNull() ? clientSize_ : frame.size();
    placementRect_ = placement
                         ? *placement
                         : PlacePicture(SizeMode(index), frameSize.width(), frameSize.height(),
                                        itemPicture_.width(), itemPicture_.height(), random_);
    itemMask_ = LoadMask(index);
    // The mask is drawn scaled to the picture's place: more of it is never seen.
    if (itemMask_ && !itemMask_->isNull() &&
        int64_t(itemMask_->width()) * itemMask_->height() >
            int64_t(placementRect_.width()) * placementRect_.height() &&
        !placementRect_.isEmpty())
        *itemMask_ = itemMask_->scaled(placementRect_.size(), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    const bool endsOpaque = !IsGifItem(index);
    if (endsOpaque && !itemMask_ && placementRect_ == QRect(QPoint(), frameSize) &&
        itemPicture_.size() == frameSize) {
        // Nothing of the background shows: the frame is the picture made opaque, and
        // at screen size that spares a frame-sized copy.
        if (!opaqueArgb) {
            raster::SetOpaque(itemPicture_);
            itemPicture_.convertTo(QImage::Format_ARGB32);
        }
        frame = itemPicture_;
        if (!KeepsBackground()) background_ = QImage();  // the start's, drawn again when due
    } else {
        if (frame.isNull()) frame = TakeBackground();
        if (IsGifItem(index)) KeepGifBackdrop(item, frame);
        CompositePicture(itemPicture_, frame, placementRect_, endsOpaque,
                         itemMask_ ? &*itemMask_ : nullptr);
    }
    DrawLogo(frame);
    DrawCaption(item, frame);
}

void FrameComposer::KeepGifBackdrop(const ItemRecord& item, const QImage& background) {
    // Only the GIF's place: its later frames change nothing else, and at 4K a backdrop
    // of the whole frame was one more frame-sized picture for as long as the GIF showed.
    const QRect place = placementRect_.intersected(background.rect());
    gifBackdrop_ = background.copy(place);
    DrawLogo(gifBackdrop_, background.size(), place.topLeft());
    DrawCaption(item, gifBackdrop_, background.size(), place.topLeft());
}

QImage FrameComposer::PictureFrame(int index, const QImage& canvas) {
    StartItem(index);
    // Begun only once the picture leaves some of the background showing: a background
    // drawn while the picture decodes would be one more frame-sized picture at the
    // show's peak, with the shown frame and the new picture.
    QImage frame;
    ComposeItemPicture(index, frame, canvas);
    return frame;
}

}  // namespace ss

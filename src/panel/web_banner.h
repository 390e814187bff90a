// The configuration panel's web banner: a 468 x 60 picture from the package,
// linked to the package's banner address when it has one.
#pragma once

#include <QImage>
#include <QLabel>

#include "package/package_reader.h"

namespace ss {

// The banner picture, extracted to the temporary folder, decoded and deleted
// again; a null image when the package has none or it does not decode.
QImage LoadBannerImage(const Package& package);

// imgBanner: shows its picture centred and unscaled, reports clicks.
class BannerImage : public QLabel {
    Q_OBJECT
public:
    explicit BannerImage(QWidget* parent);

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace ss

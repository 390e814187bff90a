// The preview: the package's preview picture, small in a settings dialog's
// monitor picture or filling xscreensaver's window, instead of the show.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

namespace ss {

// The preview's size in a settings dialog's monitor picture.
inline constexpr QSize kPreviewSize{152, 112};

class PreviewWindow final : public QWidget {
public:
    // `programFile` holds the package at its end.
    explicit PreviewWindow(QString programFile);

    // Inside the X window `parent`, at the preview's size or, with `fillParent`,
    // at that window's size; input goes to the window it is in. Throws
    // ForeignWindowError when `parent` does not exist.
    void PlaceInto(unsigned long parent, bool fillParent);
    // Loads the picture at the window's size in device pixels.
    void LoadPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString programFile_;
    QImage picture_;
};

}  // namespace ss

#include "windows/preview_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>

#include "platform/file_names.h"
#include "windows/application_state.h"
#include "windows/foreign_window.h"
#include "windows/preview_picture.h"

namespace ss {

PreviewWindow::PreviewWindow(QString programFile) : programFile_(std::move(programFile)) {
    setWindowTitle(ApplicationTitle());
}

void PreviewWindow::PlaceInto(unsigned long parent, bool fillParent) {
    const QSize parentSize = ReparentInto(*this, parent);
    setEnabled(false);
    setGeometry(QRect(QPoint(0, 0), fillParent ? parentSize : kPreviewSize));
}

void PreviewWindow::LoadPicture() {
    picture_ = LoadPreviewImage(EncodeFileName(programFile_), size() * devicePixelRatio());
    picture_.setDevicePixelRatio(devicePixelRatio());
    update();
}

void PreviewWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(QPointF(0, 0), picture_);
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // Inside another program's window this is no top-level window, and Qt ends the
    // event loop only when the last top-level window closes.
    if (InsideForeignWindow(*this)) QCoreApplication::quit();
}

}  // namespace ss

#include "panel/about_window.h"

#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

#include "panel/control_captions.h"

namespace ss {
namespace {

// The link: a label that reports a left click.
class LinkLabel : public QLabel {
public:
    LinkLabel(QWidget* parent, std::function<void()> clicked)
        : QLabel(parent), clicked_(std::move(clicked)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Qt sends the release to the label that was pressed even when the pointer has left it, so
        // the position check lets the user cancel a click by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            clicked_();
    }

private:
    std::function<void()> clicked_;
};

QFont DialogFont(int pointSize, bool bold) {
    QFont font;
    // Qt tries the families in this order and takes the first one installed.
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const char* size : {"32", "64"}) {
        // Read as PNG alone: a format left to be found, even one named, has Qt load every
        // picture format plugin at the program's start to ask each about the file.
        QImageReader reader(
            QStringLiteral(":/ssplayer/program-icon-%1.png").arg(QLatin1String(size)), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

AboutWindow::AboutWindow(UrlOpener openUrl, QWidget* parent)
    : QDialog(parent), openUrl_(std::move(openUrl)) {
    setObjectName(QStringLiteral("AboutWindow"));
    setFont(DialogFont(8, false));
    setFixedSize(dp_.Size(354, 211));

    auto* imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setPixmap(ProgramIcon().pixmap(QSize(32, 32), devicePixelRatio()));
    imgIcon->setGeometry(QRect(QPoint(dp_(16), dp_(16)), imgIcon->sizeHint()));

    title_ = new QLabel(QStringLiteral("Screen Saver"), this);
    title_->setObjectName(QStringLiteral("Title"));
    title_->setFont(DialogFont(12, true));
    title_->setTextFormat(Qt::PlainText);
    title_->setGeometry(dp_.Rect(64, 16, 281, 24));

    auto* scrollBox = new QScrollArea(this);
    scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox->setGeometry(dp_.Rect(64, 48, 281, 85));
    scrollBox->setFrameShape(QFrame::NoFrame);
    scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox->setWidgetResizable(true);
    text_ = new QLabel(QStringLiteral("Version 1.0"));
    text_->setObjectName(QStringLiteral("Text"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollBox->setWidget(text_);

    link_ = new LinkLabel(this, [this] { openUrl_(websiteUrl_); });
    link_->setObjectName(QStringLiteral("Link"));
    link_->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    link_->setTextFormat(Qt::PlainText);
    link_->setCursor(Qt::PointingHandCursor);
    link_->setGeometry(dp_.Rect(64, 136, 193, 17));

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(dp_.Rect(8, 164, 337, 2));

    auto* btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(dp_.Rect(264, 176, 82, 25));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    RenameControls(*this, AboutWindowCaptions());
}

void AboutWindow::Fill(const QString& saverName, const QString& aboutText,
                           const QString& websiteUrl) {
    if (!saverName.isEmpty()) title_->setText(saverName);
    if (!aboutText.isEmpty()) text_->setText(aboutText);
    websiteUrl_ = websiteUrl;
    link_->setText(websiteUrl);
    link_->setVisible(!websiteUrl.isEmpty());
}

}  // namespace ss

// AboutWindow: the saver's name, its about text, the program's icon and a link
// to the saver's web site.
#pragma once

#include <QDialog>
#include <QIcon>

#include "panel/design_scale.h"
#include "windows/url_opener.h"

class QLabel;

namespace ss {

// The program's icon, carried in its resources (an executable here has none).
QIcon ProgramIcon();

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(UrlOpener openUrl, QWidget* parent = nullptr);

    // Before each showing: an empty name or text keeps the built-in caption, an
    // empty address hides the link.
    void Fill(const QString& saverName, const QString& aboutText, const QString& websiteUrl);

private:
    DesignScale dp_;
    UrlOpener openUrl_;
    QString websiteUrl_;
    QLabel* title_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* link_ = nullptr;
};

}  // namespace ss

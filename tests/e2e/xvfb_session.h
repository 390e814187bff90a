// A private virtual X server for one test program: started on a free display
// number before the program's QApplication exists, stopped at its end.
#pragma once

#include <QProcess>
#include <QString>

namespace ss::e2e {

class XvfbSession {
public:
    // Starts Xvfb with one screen of the given size and sets DISPLAY for this
    // process and its children. Aborts the program when no server comes up.
    // With more than one monitor, the screen is cut into that many side by side.
    XvfbSession(int width, int height, int monitors = 1);
    ~XvfbSession();

    QString Display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

}  // namespace ss::e2e

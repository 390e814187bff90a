// Modal message boxes with the application title as caption. Their text also
// goes to stderr, so a run without a screen still says what went wrong.
#pragma once

#include <QMessageBox>
#include <QString>

namespace ss {

void ShowMessageBox(QMessageBox::Icon icon, const QString& text);

}  // namespace ss

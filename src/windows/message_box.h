// Modal message boxes with the application title as caption. Their text also
// goes to stderr, so a run without a screen still says what went wrong, unless the
// caller has said it there in its own words.
#pragma once

#include <QMessageBox>
#include <QString>

namespace ss {

enum class Echo { OnStderr, BoxOnly };

void ShowMessageBox(QMessageBox::Icon icon, const QString& text, Echo echo = Echo::OnStderr);

}  // namespace ss

// The file chooser a desktop menu entry starts with: no saver file was named.
#pragma once

#include <QString>

namespace ss {

// The saver file the user picked, absolute; empty when the chooser was cancelled.
QString ChoosePackageFile();

}  // namespace ss

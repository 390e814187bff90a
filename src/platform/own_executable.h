// The file of the program that is running, wherever it was started from.
#pragma once

#include <QString>

namespace ss {

// The running executable's absolute path, links resolved; empty when the system
// does not say.
QString OwnExecutable();

}  // namespace ss

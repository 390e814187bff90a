// The control bar's button pictures, drawn as shapes at whatever pixel size the
// screen asks for, so they stay sharp at any device pixel ratio.
#pragma once

#include <QIcon>

#include "windows/control_bar_logic.h"

namespace ss {

QIcon ControlBarIcon(BarAction action);

}  // namespace ss

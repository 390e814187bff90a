// Who the process runs as.
#pragma once

namespace ss {

// True when the effective user is the superuser.
bool RunningAsRoot();

}  // namespace ss

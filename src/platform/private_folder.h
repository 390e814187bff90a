// The current user's private folder for the files extracted from the package.
#pragma once

#include <string>

namespace ss {

// A folder of mode 0700 owned by the current user, ending with '/': "ssplayer" under
// $XDG_RUNTIME_DIR when that is set, else "ssplayer-<user id>" in the system temporary
// folder ($TMPDIR, else /tmp). An existing folder is accepted only when it is a real
// directory, not a link, owned by the user; when the name is taken otherwise, a fresh
// folder made by mkdtemp serves the process. Never fails: when no folder can be made,
// a path under which nothing can be created.
std::string TempFolder();

}  // namespace ss

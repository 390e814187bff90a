// The current user's private folder for the files extracted from the package.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_io.h"

namespace ss {

// A folder of mode 0700 owned by the current user, ending with '/': "ssplayer" under
// $XDG_RUNTIME_DIR when that is an absolute path, else "ssplayer-<user id>" in the
// system temporary folder ($TMPDIR when absolute, else /tmp). A folder that others can
// write into, unless sticky, is not used as the parent. An existing folder is accepted
// only when it is a real directory, not a link, owned by the user; when the name is
// taken otherwise, a fresh folder made by mkdtemp serves the process and is removed at
// its exit. The folder is checked once and held open: files are then made and removed
// relative to that descriptor, so renaming or swapping its name later cannot redirect
// them. Never fails: when no folder can be made, a path under which nothing can be
// created.
std::string TempFolder();

// Creates a new file of mode 0600 at path for writing. Whatever had the name before
// (a file left behind, a read-only one, a FIFO, a link, an empty folder) is removed,
// never opened. A path directly inside TempFolder() is made through the folder's
// descriptor. Open failures leave it closed, with errno telling why.
FileDescriptor CreateFreshFile(const std::string& path);

// Removes the file at path, if any; inside TempFolder() through its descriptor.
void RemoveTempFile(const std::string& path);

// The bytes a file at path could still take on its disk (for the private folder a
// memory one, often), or -1 when that cannot be found out.
int64_t FreeSpaceFor(const std::string& path);

}  // namespace ss

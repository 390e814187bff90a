/*
 * Tests the effective user id, not the real one.
 */
#include "platform/process_identity.h"

#include <unistd.h>

namespace ss {

bool RunningAsRoot() { return geteuid() == 0; }

}  // namespace ss

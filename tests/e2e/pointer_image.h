// The pointer as the X server shows it, read through XFixes: what a user sees,
// whatever the player believes it set.
#pragma once

namespace ss::e2e {

// True when the server's current cursor image has a pixel that is not fully
// transparent.
bool PointerVisible();

}  // namespace ss::e2e

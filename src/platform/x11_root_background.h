// The X root window's background picture, set the way desktop programs agree on:
// the pixmap is kept by the server after this program ends and published in the
// root window's _XROOTPMAP_ID and ESETROOT_PMAP_ID properties, so compositors and
// transparent terminals find it, and the next program to set one frees it.
#pragma once

#include <QImage>
#include <QSize>
#include <optional>
#include <string>

namespace ss {

// The size of the default screen of $DISPLAY; nothing without an X server.
std::optional<QSize> X11RootWindowSize();

// Makes `picture` the root window's background on the default screen of $DISPLAY
// (through a connection of its own, so only the pixmap outlives the program) and
// frees the pixmap an earlier setter left. Returns what failed, or "".
std::string SetX11RootBackground(const QImage& picture);

}  // namespace ss

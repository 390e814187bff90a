// What the processes the player starts inherit: its helpers (the web engine's
// processes) share its allocator limits, the user's own programs (a browser for an
// address, the desktop's settings tools, another player) see what the user set.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace ss {

// The allocator tunables of `tunables` (the C library's colon-separated name=value
// list, as the user may have set it) with the pool count set to `pools`.
QByteArray TunablesWithPools(const QByteArray& tunables, int pools);

// `user` with the allocator's pool count bounded to `pools` for every program that
// starts with it, whatever the user's own allocator variables say.
QProcessEnvironment HelperEnvironment(const QProcessEnvironment& user, int pools);

// The pools of each of the web engine's processes. Each holds a renderer or a GPU
// thread pool, and with a pool per thread their memory grew all night. The page's
// process compiles Ruffle's core on a dozen threads at the show's first movie, which
// waits for it: with two pools that movie came 360-400 ms after its item's start,
// with four 290-340 ms (eight: 260-300). Four cost no memory: in four runs each of a
// 200-item show with a movie every 20 items, 6 to 20 minutes long, the player and the
// web engine's processes held 320-400 MB with four pools and 345-400 MB with two.
inline constexpr int kHelperAllocatorPools = 4;

// Keeps the environment the player was started with, then bounds the allocator's
// pools to kHelperAllocatorPools in the player's own environment, which the web
// engine passes on to its processes. Called first thing, before any thread starts or
// anything else changes the environment.
void BoundHelperAllocators();

// The environment the player was started with, without what it set since for its
// helpers and libraries. Every program the player starts for the user runs with it.
QProcessEnvironment UserEnvironment();

// Starts `program` for the user, with the user's environment, and leaves it running.
bool StartUserProgram(const QString& program, const QStringList& arguments);

}  // namespace ss

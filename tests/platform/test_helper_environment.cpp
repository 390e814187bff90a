// The web engine's processes inherit the player's bound on allocator pools; the
// programs started for the user get the environment the user set, untouched.
#include "platform/helper_environment.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "support/qt_test_support.h"

namespace ss {
namespace {

struct TunablesCase {
    const char* user;
    const char* helper;
};

TEST(HelperEnvironment, BoundsThePoolsAndKeepsTheUsersOtherTunables) {
    const TunablesCase cases[] = {
        {"", "glibc.malloc.arena_max=2"},
        {"glibc.malloc.tcache_count=0", "glibc.malloc.tcache_count=0:glibc.malloc.arena_max=2"},
        {"glibc.malloc.arena_max=16", "glibc.malloc.arena_max=2"},
        {"glibc.malloc.arena_max=16:glibc.malloc.check=3::",
         "glibc.malloc.check=3:glibc.malloc.arena_max=2"},
        // A longer name that only starts like the pools' is the user's to keep.
        {"glibc.malloc.arena_maxx=1", "glibc.malloc.arena_maxx=1:glibc.malloc.arena_max=2"},
    };
    for (const TunablesCase& c : cases)
        EXPECT_EQ(TunablesWithPools(c.user, 2), c.helper) << "user's: " << c.user;
}

// How many allocator pools the probe program made under `environment`.
int PoolsOfAProgramStartedWith(const QProcessEnvironment& environment) {
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(ALLOCATOR_POOLS_PROBE), {});
    if (!probe.waitForFinished(10000)) return -1;
    return probe.readAllStandardOutput().trimmed().toInt();
}

TEST(HelperEnvironment, HelpersShareTheirFewPoolsAndTheUsersProgramsKeepTheUsersSetting) {
    if (test::kUnderSanitizer) GTEST_SKIP() << "a sanitizer brings an allocator of its own";
    QProcessEnvironment user = QProcessEnvironment::systemEnvironment();
    user.remove(QStringLiteral("GLIBC_TUNABLES"));
    user.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("5"));
    EXPECT_EQ(PoolsOfAProgramStartedWith(user), 5);
    // Two pools, which the probe's threads exceed even on two cores.
    EXPECT_LE(PoolsOfAProgramStartedWith(HelperEnvironment(user, 2)), 2);
}

TEST(HelperEnvironment, ThePlayersChildrenGetTheBoundAndTheUsersProgramsTheStartEnvironment) {
    if (test::kUnderSanitizer) GTEST_SKIP() << "a sanitizer brings an allocator of its own";
    qunsetenv("GLIBC_TUNABLES");
    qunsetenv("MALLOC_ARENA_MAX");
    BoundHelperAllocators();
    qputenv("SSPLAYER_SET_FOR_A_LIBRARY", "1");  // as the web engine's set-up does

    EXPECT_EQ(qgetenv("GLIBC_TUNABLES"),
              "glibc.malloc.arena_max=" + QByteArray::number(kHelperAllocatorPools));
    EXPECT_LE(PoolsOfAProgramStartedWith(QProcessEnvironment::systemEnvironment()),
              kHelperAllocatorPools);
    const QProcessEnvironment user = UserEnvironment();
    EXPECT_FALSE(user.contains(QStringLiteral("GLIBC_TUNABLES")));
    EXPECT_FALSE(user.contains(QStringLiteral("SSPLAYER_SET_FOR_A_LIBRARY")));
    EXPECT_EQ(user.value(QStringLiteral("HOME")), qEnvironmentVariable("HOME"));
    // The probe's threads make more than two pools even on two cores.
    EXPECT_GT(PoolsOfAProgramStartedWith(user), 2);
}

}  // namespace
}  // namespace ss

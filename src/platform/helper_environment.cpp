/*
 * Bounds the allocator pools of child processes through the C library's tunables variable, yet
 * lets programs started for the user run without that change. BoundHelperAllocators first saves
 * the environment, then alters the process's own, which children inherit; StartUserProgram passes
 * on the saved one. The bound reaches only children started after that call.
 */
#include "platform/helper_environment.h"

#include <QByteArrayList>
#include <QProcess>
#include <optional>

namespace ss {
namespace {

constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kPoolsTunable[] = "glibc.malloc.arena_max";

std::optional<QProcessEnvironment>& StartEnvironment() {
    static std::optional<QProcessEnvironment> environment;
    return environment;
}

}  // namespace

// Drops empty entries and earlier pool counts, keeps the others in order and appends the new
// count: with 2 pools, "a=1:glibc.malloc.arena_max=8" becomes "a=1:glibc.malloc.arena_max=2".
QByteArray TunablesWithPools(const QByteArray& tunables, int pools) {
    QByteArrayList kept;
    for (const QByteArray& tunable : tunables.split(':')) {
        if (tunable.isEmpty() || tunable.split('=').constFirst() == kPoolsTunable) continue;
        kept << tunable;
    }
    kept << QByteArray(kPoolsTunable) + '=' + QByteArray::number(pools);
    return kept.join(':');
}

QProcessEnvironment HelperEnvironment(const QProcessEnvironment& user, int pools) {
    // The C library takes the tunables over MALLOC_ARENA_MAX wherever either stands,
    // so a MALLOC_ARENA_MAX of the user's can stay as it is.
    QProcessEnvironment helper = user;
    helper.insert(QString::fromLatin1(kTunables),
                  QString::fromLocal8Bit(TunablesWithPools(
                      user.value(QString::fromLatin1(kTunables)).toLocal8Bit(), pools)));
    return helper;
}

void BoundHelperAllocators() {
    // A second run would save the already altered environment as the user's.
    if (StartEnvironment()) return;
    StartEnvironment() = QProcessEnvironment::systemEnvironment();
    const QProcessEnvironment helper =
        HelperEnvironment(*StartEnvironment(), kHelperAllocatorPools);
    qputenv(kTunables, helper.value(QString::fromLatin1(kTunables)).toLocal8Bit());
}

QProcessEnvironment UserEnvironment() {
    // Until BoundHelperAllocators has run there is no saved copy, and the current environment
    // serves.
    return StartEnvironment().value_or(QProcessEnvironment::systemEnvironment());
}

bool StartUserProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(UserEnvironment());
    // Detached, the program outlives `process`; the result tells whether it started, not how it
    // ended.
    return process.startDetached();
}

}  // namespace ss

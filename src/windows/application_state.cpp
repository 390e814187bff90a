/*
 * Holds two process-wide settings in file-local variables, and answers from the environment and
 * the Qt platform name whether dialogs may appear.
 */
#include "windows/application_state.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace ss {
namespace {

QString g_title = QStringLiteral("Screen Saver");
bool g_verboseLog = false;

}  // namespace

QString ApplicationTitle() { return g_title; }

void SetApplicationTitle(const QString& title) { g_title = title; }

void SetVerboseLog(bool on) { g_verboseLog = on; }

bool VerboseLog() { return g_verboseLog; }

bool DialogsSuppressed() {
    // Any non-empty value counts, even "0"; a variable set to nothing does not.
    if (!qEnvironmentVariableIsEmpty("SSPLAYER_NO_DIALOGS")) return true;
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

}  // namespace ss

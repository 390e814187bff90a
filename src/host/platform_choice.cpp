#include "host/platform_choice.h"

namespace ss {

PlatformChoice ChoosePlatform(const QString& platformArgument, const QString& variable) {
    // Qt itself lets the argument win over the variable.
    if (!platformArgument.isEmpty()) return {platformArgument};
    if (!variable.isEmpty()) return {variable};
    return {QStringLiteral("xcb"), true};
}

bool PlatformChoice::IsX11() const {
    // "xcb:option=value" passes options to the same platform.
    return Name == QLatin1String("xcb") || Name.startsWith(QLatin1String("xcb:"));
}

}  // namespace ss

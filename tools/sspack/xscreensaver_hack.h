// What xscreensaver needs to offer a saver as a display mode: the hack
// description its settings program reads, and the line for the `programs:` list.
#pragma once

#include <QByteArray>
#include <QString>

#include "package/package_reader.h"

namespace ss {

struct XscreensaverHack {
    // The settings program looks a hack up by its command's first word, lower-cased,
    // with '/' and ' ' as '_', plus ".xml".
    QString FileName;
    QByteArray Xml;
    // One entry of `programs:` in ~/.xscreensaver, continuation included.
    QString ProgramsLine;
};

// `saverPath` absolute; `program` the player as the command names it.
XscreensaverHack DescribeHack(const Package& package, const QString& saverPath,
                              const QString& program);

}  // namespace ss

#include "sspack/xscreensaver_hack.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include "package/windows1252.h"

namespace ss {
namespace {

// xscreensaver hands the command to /bin/sh.
QString ShellQuoted(const QString& word) {
    // An empty word fails the match because of the +, so it comes out as '' and still counts as an
    // argument.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    if (plain.match(word).hasMatch()) return word;
    QString quoted = word;
    // A single-quoted shell string cannot contain an apostrophe, so each one closes the quotes,
    // adds an escaped apostrophe and reopens them: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// ~/.xscreensaver is read as X resources, whose reader takes every backslash as an
// escape of the character after it.
QString ResourceEscaped(QString text) {
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

}  // namespace

XscreensaverHack DescribeHack(const Package& package, const QString& saverPath,
                              const QString& program) {
    QString label = FromWindows1252(package.Strings.SaverName()).simplified();
    if (label.isEmpty()) label = QFileInfo(saverPath).completeBaseName();

    XscreensaverHack hack;
    hack.FileName = program.toLower();
    hack.FileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    hack.FileName.replace(QLatin1Char(' '), QLatin1Char('_'));
    hack.FileName += QLatin1String(".xml");

    // Every saver the program plays shares this description, so it describes the
    // program, and the saver's file is a parameter the settings program reads out of
    // each saver's own command.
    QXmlStreamWriter xml(&hack.Xml);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("screensaver"));
    xml.writeAttribute(QStringLiteral("name"), program);
    xml.writeAttribute(QStringLiteral("_label"), QStringLiteral("Screen Saver Player"));
    xml.writeEmptyElement(QStringLiteral("command"));
    xml.writeAttribute(QStringLiteral("arg"), QStringLiteral("-root"));
    xml.writeEmptyElement(QStringLiteral("file"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("package"));
    xml.writeAttribute(QStringLiteral("_label"), QStringLiteral("Saver file"));
    xml.writeAttribute(QStringLiteral("arg"), QStringLiteral("--package %"));
    xml.writeTextElement(
        QStringLiteral("_description"),
        QStringLiteral("Plays a screen saver file made for Windows: its pictures, animated GIFs, "
                       "videos, Flash movies and music as a slide show with transition effects. "
                       "Each saver added with \"sspack xscreensaver\" has its own line in the "
                       "list, which names its file."));
    xml.writeEndElement();
    xml.writeEndDocument();

    // The label's quotes end at the next double quote: it cannot hold one.
    label.replace(QLatin1Char('"'), QLatin1Char('\''));
    const QString command = ShellQuoted(program) + QLatin1String(" --package ") +
                            ShellQuoted(saverPath) + QLatin1String(" -root");
    hack.ProgramsLine = ResourceEscaped(QStringLiteral("  \"%1\"  %2").arg(label, command)) +
                        QLatin1String(" \\n\\");
    return hack;
}

}  // namespace ss

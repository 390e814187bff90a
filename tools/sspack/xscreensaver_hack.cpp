/*
 * Builds the XML description and the `programs:` line from one package, so that both start the
 * player with the same arguments. The saver path is shell-quoted once and shared; each output then
 * adds escaping for its own format on top.
 */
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

}  // namespace

XscreensaverHack DescribeHack(const Package& package, const QString& saverPath,
                              const QString& program) {
    QString label = FromWindows1252(package.Strings.SaverName()).simplified();
    // A name of nothing but whitespace is empty after simplified(), so the file name stands in,
    // without its last suffix: my.saver.scr gives my.saver.
    if (label.isEmpty()) label = QFileInfo(saverPath).completeBaseName();
    const QString packageArgument = QStringLiteral("--package ") + ShellQuoted(saverPath);
    const QString rootArgument = QStringLiteral("-root");
    QString about = FromWindows1252(package.Strings.AboutText()).trimmed();
    about.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!about.isEmpty()) about += QLatin1String("\n\n");
    about += QStringLiteral("Played by ssplayer from ") + saverPath + QLatin1Char('.');

    XscreensaverHack hack;
    // For example, /opt/My Player gives _opt_my_player.xml.
    hack.FileName = program.toLower();
    hack.FileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    hack.FileName.replace(QLatin1Char(' '), QLatin1Char('_'));
    hack.FileName += QLatin1String(".xml");

    QXmlStreamWriter xml(&hack.Xml);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("screensaver"));
    xml.writeAttribute(QStringLiteral("name"), program);
    xml.writeAttribute(QStringLiteral("_label"), label);
    for (const QString& argument : {packageArgument, rootArgument}) {
        xml.writeEmptyElement(QStringLiteral("command"));
        xml.writeAttribute(QStringLiteral("arg"), argument);
    }
    xml.writeTextElement(QStringLiteral("_description"), about);
    xml.writeEndElement();
    xml.writeEndDocument();

    // The label's quotes end at the next double quote: it cannot hold one.
    label.replace(QLatin1Char('"'), QLatin1Char('\''));
    // The single arg() call fills all places in one pass, so a %2 inside the label or path stays
    // as text; chained calls would substitute into it.
    hack.ProgramsLine = QStringLiteral("  \"%1\"  %2 %3 %4 \\n\\")
                            .arg(label, ShellQuoted(program), packageArgument, rootArgument);
    return hack;
}

}  // namespace ss

// sspack: builds, lists and unpacks content packages, and adds them to xscreensaver.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "package/package_reader.h"
#include "platform/file_io.h"
#include "platform/file_names.h"
#include "sspack/manifest.h"
#include "sspack/package_listing.h"
#include "sspack/package_unpack.h"
#include "sspack/package_writer.h"
#include "sspack/xscreensaver_hack.h"

namespace {

// Command line front end of the package code: main decodes the arguments, Run picks a command by
// the first of them, and that command's function parses the rest with a SubCommand before it calls
// the library. Wrong usage and package errors travel up as exceptions, and main turns them into a
// message and an exit status, 2 for a wrong command line and 1 for other failures. Results go to
// standard output and messages to standard error, so the output can be piped. When Run returns
// normally, CheckedOutput still has a say in the status.
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: sspack COMMAND [OPTION]... ARGUMENT...\n"
    "\n"
    "  build MANIFEST.json -o OUT [--player BIN]\n"
    "                 write the package a manifest describes, after a copy of BIN when given\n"
    "  list FILE [--json]\n"
    "                 show the header fields, strings and records of the package at the end\n"
    "                 of FILE\n"
    "  extract FILE DIR\n"
    "                 write every chunk of that package into DIR, named by section and index\n"
    "  xscreensaver SAVER [--dir DIR] [--player PROGRAM]\n"
    "                 write the xscreensaver hack description of SAVER and print its line\n"
    "                 for the programs: list\n"
    "\n"
    "Options go anywhere after COMMAND; `sspack COMMAND --help` describes a command.\n"
    "  -h, --help     this text\n"
    "  -v, --version  the program's version\n";

// A type of its own so that main can answer it with the usage text and status 2. It is also a
// std::exception, so its handler has to stand before the general one.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Positional {
    const char* name;
    const char* description;
};

// One sub-command's parser: its options, and the arguments it needs, all required.
class SubCommand {
public:
    SubCommand(QString name, const char* description, std::vector<Positional> positionals)
        : name_(std::move(name)), positionals_(std::move(positionals)) {
        parser_.setApplicationDescription(QString::fromUtf8(description));
        // Qt's own help option would also offer --help-all with Qt's options.
        parser_.addOption(help_);
        // The command's name is declared as an argument so that the help shows it in the usage
        // line. The parser therefore returns it among the positional arguments, and Parse drops it
        // again.
        parser_.addPositionalArgument(name_, QStringLiteral("the command"), name_);
        for (const Positional& p : positionals_)
            parser_.addPositionalArgument(QString::fromUtf8(p.name),
                                          QString::fromUtf8(p.description));
    }

    // The returned reference is kept by the caller to query the option after Parse. The option
    // reaches the parser only in Parse, so every Add must come before it.
    QCommandLineOption& Add(QCommandLineOption option) {
        options_.push_back(std::move(option));
        return options_.back();
    }

    // `arguments` as the program got them; returns those after the sub-command's name,
    // or nothing when --help was answered.
    std::optional<QStringList> Parse(const QStringList& arguments) {
        for (const QCommandLineOption& option : options_) parser_.addOption(option);
        // parse() only reports, where process() would print and end the program itself. Here an
        // error becomes a UsageError and takes the same way out as the others.
        if (!parser_.parse(arguments)) throw UsageError(parser_.errorText().toStdString());
        // Help is answered before the arguments are counted, so `sspack build --help` works
        // without a manifest.
        if (parser_.isSet(help_)) {
            std::cout << parser_.helpText().toStdString();
            return std::nullopt;
        }
        // For `sspack extract F D` the parser returns extract, F and D, and what stays is F and D.
        const QStringList given = parser_.positionalArguments().mid(1);
        // The size of the shorter list is the index of the culprit in the longer one: the first
        // surplus argument here, the first missing name below. `sspack extract F` gives "extract
        // needs DIR".
        if (given.size() > qsizetype(positionals_.size()))
            throw UsageError("unexpected argument " + given[positionals_.size()].toStdString());
        if (given.size() < qsizetype(positionals_.size()))
            throw UsageError(name_.toStdString() + " needs " + positionals_[given.size()].name);
        return given;
    }

    bool IsSet(const QCommandLineOption& option) const { return parser_.isSet(option); }
    QString Value(const QCommandLineOption& option) const { return parser_.value(option); }

private:
    QString name_;
    std::vector<Positional> positionals_;
    // A list, because its elements stay where they are when more are added. In a vector a second
    // Add could move the first option and leave the caller's reference dangling.
    std::list<QCommandLineOption> options_;
    QCommandLineOption help_{{QStringLiteral("h"), QStringLiteral("help")}, "Show this text."};
    QCommandLineParser parser_;
};

// The package at the end of `file`, whose problems are reported with its name.
ss::Package ReadPackageOf(const QString& file, bool withTables) {
    try {
        return ss::ReadPackage(ss::EncodeFileName(file), withTables);
    } catch (const ss::PackageError& error) {
        // Thrown again as the same type with the file name in front, so callers can still tell it
        // from other errors.
        throw ss::PackageError(ss::EncodeFileName(file) + ": " + error.what());
    }
}

int Build(const QStringList& arguments) {
    SubCommand command(QStringLiteral("build"),
                       "Writes the package MANIFEST describes, after a copy of BIN when given.",
                       {{"MANIFEST", "the manifest, a JSON file"}});
    const auto& out = command.Add(
        {{QStringLiteral("o"), QStringLiteral("output")}, "Write the package to OUT.", "OUT"});
    const auto& player =
        command.Add({QStringLiteral("player"), "Put a copy of BIN before the package.", "BIN"});
    const auto given = command.Parse(arguments);
    if (!given) return 0;
    // QCommandLineParser has no required options, so this is checked by hand, and only after Parse
    // so that --help still works without -o.
    if (!command.IsSet(out)) throw UsageError("build needs -o OUT");
    try {
        ss::WritePackage(ss::ReadManifest((*given)[0].toStdString()),
                         command.Value(out).toStdString(), command.Value(player).toStdString());
    } catch (const ss::PackContentsError& error) {
        // Contents that cannot be packed count as wrong input, status 2 like a wrong command line,
        // but without the usage text that main would add.
        std::cerr << "sspack: " << error.what() << "\n";
        return kUsageError;
    }
    return 0;
}

int List(const QStringList& arguments) {
    SubCommand command(
        QStringLiteral("list"),
        "Shows the header fields, strings and records of the package at the end of FILE.",
        {{"FILE", "a file with a package at its end"}});
    const auto& json = command.Add({QStringLiteral("json"), "Print them as one JSON object."});
    const auto given = command.Parse(arguments);
    if (!given) return 0;
    const ss::Package package = ReadPackageOf((*given)[0], true);
    if (command.IsSet(json)) {
        std::cout << QJsonDocument(ss::PackageToJson(package)).toJson().toStdString();
    } else {
        std::cout << ss::PackageToText(package);
    }
    return 0;
}

int Extract(const QStringList& arguments) {
    SubCommand command(QStringLiteral("extract"),
                       "Writes every chunk of the package at the end of FILE into DIR, named by "
                       "section and index.",
                       {{"FILE", "a file with a package at its end"},
                        {"DIR", "the folder to write to, made when missing"}});
    const auto given = command.Parse(arguments);
    if (!given) return 0;
    const std::string dir = ss::EncodeFileName((*given)[1]);
    // The package is read before the folder is made, so a FILE that cannot be read leaves no empty
    // DIR behind.
    const ss::Package package = ReadPackageOf((*given)[0], true);
    std::error_code error;
    // The error_code form keeps a failure from throwing, so the message can name the folder. A
    // folder that already exists is not an error.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "sspack: cannot create " << dir << ": " << error.message() << "\n";
        return kFailure;
    }
    // Problems come back as a list instead of an exception, so all of them are printed, and a
    // single one is enough for status 1.
    const std::vector<std::string> problems = ss::UnpackPackage(package, dir);
    for (const std::string& problem : problems) {
        std::cerr << "sspack: " << problem << "\n";
    }
    return problems.empty() ? 0 : kFailure;
}

int Xscreensaver(const QStringList& arguments) {
    SubCommand command(QStringLiteral("xscreensaver"),
                       "Writes the xscreensaver hack description of SAVER into DIR and prints the "
                       "line that adds SAVER to the programs: list of ~/.xscreensaver.",
                       {{"SAVER", "a file with a package at its end"}});
    const auto& dir = command.Add(
        {QStringLiteral("dir"),
         "Write the description into DIR (default: the current folder); xscreensaver's settings "
         "read them from /usr/share/xscreensaver/config.",
         "DIR", QStringLiteral(".")});
    const auto& player = command.Add({QStringLiteral("player"),
                                      "The command runs PROGRAM (default: ssplayer, found through "
                                      "PATH).",
                                      "PROGRAM", QStringLiteral("ssplayer")});
    const auto given = command.Parse(arguments);
    if (!given) return 0;
    // Made absolute because the hack's command is run later, from a folder that need not be the
    // current one.
    const QString saver = QFileInfo((*given)[0]).absoluteFilePath();
    // Read without the tables, unlike in list and extract, which work on the records and chunks.
    const ss::XscreensaverHack hack =
        ss::DescribeHack(ReadPackageOf(saver, false), saver, command.Value(player));
    QFile file(QDir(command.Value(dir)).filePath(hack.FileName));
    // QFile buffers its writes, so a full disk may show only at the flush. Open, length written
    // and flush must all succeed before the file is reported as written.
    if (!file.open(QIODevice::WriteOnly) || file.write(hack.Xml) != hack.Xml.size() ||
        !file.flush()) {
        std::cerr << "sspack: cannot write " << file.fileName().toStdString() << ": "
                  << file.errorString().toStdString() << "\n";
        return kFailure;
    }
    // The explanation goes to standard error, which leaves the programs line alone on standard
    // output, ready to be redirected.
    std::cerr << "sspack: wrote " << file.fileName().toStdString()
              << "\nAdd this line to the programs: list of ~/.xscreensaver:\n";
    std::cout << ss::EncodeFileName(hack.ProgramsLine) << "\n";
    return 0;
}

int Run(const QStringList& arguments) {
    // The first argument is the program's own name, so a command needs at least two.
    if (arguments.size() < 2) throw UsageError("no command");
    const QString& command = arguments[1];
    if (command == QLatin1String("build")) return Build(arguments);
    if (command == QLatin1String("list")) return List(arguments);
    if (command == QLatin1String("extract")) return Extract(arguments);
    if (command == QLatin1String("xscreensaver")) return Xscreensaver(arguments);
    // Reached only when the option stands in the command's place; after a command, Parse answers
    // it with that command's help.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
        std::cout << "sspack " SSPLAYER_VERSION "\n";
        return 0;
    }
    throw UsageError("unknown command " + command.toStdString());
}

// What went to standard output must have got there: a full disk or a closed pipe
// is a failure too.
int CheckedOutput(int status) {
    // Output may still sit in the buffer, so a write error can appear only now. The stream also
    // keeps an earlier failure, which makes one check at the end enough, and a failure replaces
    // even a status of 0.
    std::cout.flush();
    if (std::cout) return status;
    std::cerr << "sspack: cannot write to standard output: " << ss::SystemReason(errno) << "\n";
    return kFailure;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        // File names are bytes, which QCoreApplication::arguments() would not give
        // back when they are not UTF-8.
        QStringList arguments;
        // Taken from argv in order, program name included, because Run and the parser both expect
        // it at index 0.
        for (int i = 0; i < argc; ++i) arguments << ss::DecodeFileName(argv[i]);
        return CheckedOutput(Run(arguments));
    } catch (const UsageError& error) {
        std::cerr << "sspack: " << error.what() << "\n\n" << kUsage;
        return kUsageError;
    } catch (const std::exception& error) {
        std::cerr << "sspack: " << error.what() << "\n";
        return kFailure;
    }
}

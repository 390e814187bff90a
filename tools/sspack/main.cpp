// sspack: builds, lists and unpacks content packages.
#include "package/package_reader.h"
#include "sspack/manifest.h"
#include "sspack/package_listing.h"
#include "sspack/package_unpack.h"
#include "sspack/package_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: sspack build MANIFEST.json -o OUT [--player BIN]\n"
    "       sspack list FILE [--json]\n"
    "       sspack extract FILE DIR\n"
    "\n"
    "build    writes the package a manifest describes, after a copy of BIN when given\n"
    "list     shows the header fields, strings and records of the package at the end of FILE\n"
    "extract  writes every chunk of that package into DIR, named by section and index\n";

int Usage(const std::string& problem) {
    std::cerr << "sspack: " << problem << "\n\n" << kUsage;
    return kUsageError;
}

int Build(const std::vector<std::string>& args) {
    std::string manifest, out, player;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "-o" && hasValue) {
            out = args[++i];
        } else if (args[i] == "--player" && hasValue) {
            player = args[++i];
        } else if (manifest.empty() && !args[i].starts_with("-")) {
            manifest = args[i];
        } else {
            return Usage("unexpected argument " + args[i]);
        }
    }
    if (manifest.empty() || out.empty()) {
        return Usage("build needs a manifest and -o OUT");
    }
    try {
        ss::WritePackage(ss::ReadManifest(manifest), out, player);
    } catch (const ss::PackContentsError& error) {
        std::cerr << "sspack: " << error.what() << "\n";
        return kUsageError;
    }
    return 0;
}

int List(const std::vector<std::string>& args) {
    const bool json = args.size() == 2 && args[1] == "--json";
    if (args.size() != 1 && !json) {
        return Usage("list takes FILE and an optional --json");
    }
    const ss::Package package = ss::ReadPackage(args[0], true);
    if (json) {
        std::cout << QJsonDocument(ss::PackageToJson(package)).toJson().toStdString();
    } else {
        std::cout << ss::PackageToText(package);
    }
    return 0;
}

int Extract(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return Usage("extract takes FILE and DIR");
    }
    const ss::Package package = ss::ReadPackage(args[0], true);
    if (!QDir().mkpath(QString::fromStdString(args[1]))) {
        std::cerr << "sspack: cannot create " << args[1] << "\n";
        return kFailure;
    }
    const std::vector<std::string> problems = ss::UnpackPackage(package, args[1]);
    for (const std::string& problem : problems) {
        std::cerr << "sspack: " << problem << "\n";
    }
    return problems.empty() ? 0 : kFailure;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        return Usage("no command");
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "build") return Build(args);
        if (command == "list") return List(args);
        if (command == "extract") return Extract(args);
        if (command == "--help" || command == "-h") {
            std::cout << kUsage;
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << "sspack: " << error.what() << "\n";
        return kFailure;
    }
    return Usage("unknown command " + command);
}

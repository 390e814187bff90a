// The package tool as its users run it: build from a manifest, list, extract.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <fstream>

namespace {

// Standard output stays as bytes because tests parse it as JSON or look for text that is not
// UTF-8; error output is decoded for messages. The exit code of -1 is a value no test here
// expects.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Starts the program directly with a list of arguments, so spaces and quotes in them need no
// escaping. A program that does not start or finish within 30 s is recorded as a failure, but the
// test goes on with whatever came back.
Result Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

Result RunSspack(const QStringList& args) { return Run(SSPACK_PATH, args); }

// Repeats the name with growing squares: "a.jpg" gives "a.jpg0a.jpg1a.jpg4a.jpg9" and so on for
// 2000 rounds. Different names give different bytes, so swapped chunks show up, and the repetition
// leaves something to compress.
QByteArray Content(const QString& name) {
    QByteArray bytes;
    for (int i = 0; i < 2000; ++i) {
        bytes += name.toUtf8() + QByteArray::number(i * i);
    }
    return bytes;
}

class SspackTest : public ::testing::Test {
protected:
    // The inputs are plain text under media names, so what the tool says about a file's kind in
    // these tests comes from its extension, not from its content.
    void SetUp() override {
        for (const char* name :
             {"a.jpg", "b.mpeg", "mask.png", "ding.wav", "tune.mp3", "tune2.ogg", "logo.png",
              "back.jpg", "exit.gif", "preview.bmp", "web.bmp", "control.ocx"}) {
            WriteInput(name, Content(name));
        }
        // Covers a chunk of length zero, which must still be listed and extracted as a file.
        WriteInput("empty.txt", "");
    }

    // Creating the QFile touches nothing on disk, so the folder can be made after it but must
    // exist before open. A failed ASSERT here leaves just this helper; the test that called it
    // continues.
    void WriteInput(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath("in/" + name));
        QDir().mkpath(dir_.filePath("in"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Puts the manifest beside the inputs, since names such as "a.jpg" in it are relative to its
    // own folder. The file is closed, and so flushed, when the function returns, before the tool
    // reads it. A second call replaces the first manifest.
    QString WriteManifest(const QJsonObject& manifest) {
        QFile file(dir_.filePath("in/manifest.json"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(manifest).toJson());
        return file.fileName();
    }

    // Fills the header, the strings, every single-file part and all four tables, with stored and
    // compressed entries side by side. Tests compare the listing with these values and with the
    // input files, so an entry added here also needs a row in the extraction test. Tests that need
    // a variation change the returned copy.
    static QJsonObject FullManifest() {
        const auto file = [](const char* name) { return QJsonObject{{"file", name}}; };
        return QJsonObject{
            {"header", QJsonObject{{"DefaultSeconds", 12},
                                   {"DefaultDisplayOrder", 2},
                                   {"BackgroundColor", 0x00FF8040},
                                   {"LogoTransparentColor", 0x1FFFFFFF},
                                   {"AllowExeMode", true},
                                   {"HideSoundTab", true},
                                   {"LogoAnchor", 4}}},
            {"strings", QJsonObject{{"SaverName", QString::fromUtf8("Sommer Grüße")},
                                    {"ExitUrl", "https://example.org/bye"},
                                    {"DefaultEffects", QJsonArray{1, 17, 120}},
                                    {"UiStringTableText", "Screen Saver\r\nAbout=Info"}}},
            {"flashOcx", file("control.ocx")},
            {"preview", file("preview.bmp")},
            {"webBanner", file("web.bmp")},
            {"exitBanner", file("exit.gif")},
            {"logo", file("logo.png")},
            {"background", file("back.jpg")},
            {"items",
             QJsonArray{QJsonObject{{"file", "a.jpg"},
                                    {"CaptionText", "Hello\r\nthere"},
                                    {"CaptionShadow", 1},
                                    {"Effects", QJsonArray{3, 4, 99}},
                                    {"EffectSpeed", 2},
                                    {"MaskIndex", 0}},
                        QJsonObject{{"file", "b.mpeg"}, {"compress", true}, {"Duration", -2}},
                        QJsonObject{{"file", "empty.txt"}}}},
            {"masks", QJsonArray{QJsonObject{{"file", "mask.png"}, {"compress", true}}}},
            {"enterSounds", QJsonArray{QJsonObject{{"file", "ding.wav"}}}},
            {"melodies", QJsonArray{QJsonObject{{"file", "tune.mp3"}},
                                    QJsonObject{{"file", "tune2.ogg"}, {"compress", true}}}},
        };
    }

    // Builds the full manifest into out.scr, the same path at each call, with `extra` added at the
    // end of the command line. A failed build is recorded but the path is still returned, so the
    // test then fails again at what it does with the file.
    QString Build(const QStringList& extra = {}) {
        const QString out = dir_.filePath("out.scr");
        const Result result =
            RunSspack(QStringList{"build", WriteManifest(FullManifest()), "-o", out} + extra);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return out;
    }

    // Output that is not JSON yields an empty object, so later comparisons fail instead of
    // crashing.
    QJsonObject ListJson(const QString& package) {
        const Result result = RunSspack({"list", package, "--json"});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return QJsonDocument::fromJson(result.out).object();
    }

    // Holds the inputs under in/ and the results beside it, and is deleted with the fixture after
    // each test.
    QTemporaryDir dir_;
};

// Checks one way only: each field given must be listed with the same value, while the listing may
// hold more, such as counts the tool fills in. A field that is not listed reads as undefined,
// which equals no given value.
void ExpectFieldsEqual(const QJsonObject& given, const QJsonObject& listed,
                       const std::string& where) {
    for (auto it = given.begin(); it != given.end(); ++it) {
        // These two tell the tool how to build and are not stored under these names; the caller
        // checks their effect through the sizes.
        if (it.key() == "file" || it.key() == "compress") {
            continue;
        }
        EXPECT_EQ(listed.value(it.key()), it.value()) << where << "." << it.key().toStdString();
    }
}

TEST_F(SspackTest, ListShowsWhatTheManifestSaid) {
    const QJsonObject manifest = FullManifest();
    const QJsonObject listed = ListJson(Build());

    ExpectFieldsEqual(manifest["header"].toObject(), listed["header"].toObject(), "header");
    ExpectFieldsEqual(manifest["strings"].toObject(), listed["strings"].toObject(), "strings");
    for (const char* table : {"items", "masks", "enterSounds", "melodies"}) {
        const QJsonArray given = manifest[table].toArray();
        const QJsonArray shown = listed[table].toArray();
        // Stops before the entries are compared pair by pair, since an index past the shorter
        // table would mean nothing.
        ASSERT_EQ(shown.size(), given.size()) << table;
        for (qsizetype i = 0; i < given.size(); ++i) {
            const std::string where = std::string(table) + "[" + std::to_string(i) + "]";
            const QJsonObject entry = given[i].toObject();
            const QJsonObject record = shown[i].toObject();
            ExpectFieldsEqual(entry, record, where);
            // The size before compression has to be the input's own size, 0 for empty.txt.
            EXPECT_EQ(record["UnpackedSize"].toInteger(),
                      QFileInfo(dir_.filePath("in/" + entry["file"].toString())).size())
                << where;
            // Both sides must agree: a packed size above 0 exactly where the manifest asks for
            // compression. An entry without "compress" reads as false, so its packed size has to
            // be 0.
            EXPECT_EQ(record["PackedSize"].toInteger() > 0, entry["compress"].toBool()) << where;
        }
    }
    const QJsonObject header = listed["header"].toObject();
    // From here on the values are ones the manifest did not give: the tool counts the items and
    // takes extensions and the mask's format from the file names.
    EXPECT_EQ(header["ItemCount"].toInt(), 3);
    EXPECT_EQ(header["LogoExt"].toString(), ".png");
    EXPECT_EQ(header["BackgroundExt"].toString(), ".jpg");
    EXPECT_EQ(listed["items"][1]["Extension"].toString(), ".mpeg");
    EXPECT_EQ(listed["masks"][0]["MaskFormat"].toInt(), 1);
    // Without --player nothing comes before the package, so it starts at byte 0.
    EXPECT_EQ(listed["PackageStart"].toInteger(), 0);
}

TEST_F(SspackTest, ExtractGivesBackTheInputFilesByteForByte) {
    const QString package = Build();
    const QString outDir = dir_.filePath("unpacked");

    // Unpacked files are named after the manifest's key, with an index for table entries, and keep
    // the input's extension: the second item, b.mpeg, becomes items-1.mpeg.
    const Result result = RunSspack({"extract", package, outDir});

    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const std::pair<const char*, const char*> expected[] = {
        {"flashOcx.ocx", "control.ocx"},   {"preview.bmp", "preview.bmp"},
        {"webBanner.bmp", "web.bmp"},      {"exitBanner.gif", "exit.gif"},
        {"logo.png", "logo.png"},          {"background.jpg", "back.jpg"},
        {"items-0.jpg", "a.jpg"},          {"items-1.mpeg", "b.mpeg"},
        {"items-2.txt", "empty.txt"},      {"masks-0.png", "mask.png"},
        {"enterSounds-0.wav", "ding.wav"}, {"melodies-0.mp3", "tune.mp3"},
        {"melodies-1.ogg", "tune2.ogg"},
    };
    for (const auto& [unpacked, input] : expected) {
        QFile a(outDir + "/" + unpacked), b(dir_.filePath(QString("in/") + input));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly)) << unpacked;
        ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << input;
        // EXPECT_TRUE keeps thousands of bytes of content out of the failure message.
        EXPECT_TRUE(a.readAll() == b.readAll()) << unpacked;
    }
    // The loop above would not notice extra files; the count of 13 does.
    EXPECT_EQ(QDir(outDir).entryList(QDir::Files).size(), std::size(expected));
}

TEST_F(SspackTest, PackageFollowsACopyOfThePlayerThatStaysRunnable) {
    // The tool copies the player without running it, so made-up bytes will do.
    const QByteArray player = Content("player binary");
    WriteInput("player", player);
    // Execute rights for both owner and group make it visible whether the tool copies the player's
    // rights or just sets the owner's bit.
    QFile::setPermissions(dir_.filePath("in/player"), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadGroup |
                                                          QFile::ExeGroup);

    const QString package = Build({"--player", dir_.filePath("in/player")});

    QFile out(package);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The player has to come first and unchanged, or the package could not be run as a program.
    EXPECT_TRUE(out.read(player.size()) == player);
    EXPECT_TRUE(QFileInfo(package).permissions() & QFile::ExeOwner);
    EXPECT_TRUE(QFileInfo(package).permissions() & QFile::ExeGroup);
    const QJsonObject listed = ListJson(package);
    // The package begins right after the player's last byte, so its start equals the player's
    // size.
    EXPECT_EQ(listed["PackageStart"].toInteger(), player.size());
    EXPECT_EQ(listed["strings"]["SaverName"].toString(), QString::fromUtf8("Sommer Grüße"));
    // Extraction has to find the chunks although the player has moved all of them further into the
    // file.
    const Result extracted = RunSspack({"extract", package, dir_.filePath("unpacked")});
    EXPECT_EQ(extracted.exitCode, 0) << extracted.err.toStdString();
}

TEST_F(SspackTest, TextsAreWindows1252BothWays) {
    // Typographic quotes, dashes, the euro and trademark signs and the five bytes
    // Windows-1252 leaves undefined (as the C1 controls of the same value).
    const QString text = QString::fromUtf8("Don’t “so” – € ™ é \u0081\u008D\u008F\u0090\u009D");
    // The same text as the package should store it, one byte per character. A hex escape in C++
    // takes in every hex digit that follows, so each one here is followed by a space, a backslash
    // or a letter past f.
    const QByteArray bytes("Don\x92t \x93so\x94 \x96 \x80 \x99 \xE9 \x81\x8D\x8F\x90\x9D");
    QJsonObject manifest = FullManifest();
    // toObject gives a copy, so the changed strings have to be put back into the manifest.
    QJsonObject strings = manifest["strings"].toObject();
    strings["SaverName"] = text;
    manifest["strings"] = strings;
    const QString out = dir_.filePath("out.scr");
    const Result built = RunSspack({"build", WriteManifest(manifest), "-o", out});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();
    QFile package(out);
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    // Searching the raw file checks the stored encoding itself; a listing alone could hide two
    // conversions that are wrong in opposite ways.
    EXPECT_TRUE(package.readAll().contains(bytes));

    const QJsonObject listed = ListJson(out);
    EXPECT_EQ(listed["strings"]["SaverName"].toString(), text);
    // Built again from its own listing, the texts keep every byte.
    const QString again = dir_.filePath("again.scr");
    // The listed strings go back in as a manifest of their own, which also shows that a package
    // needs no files or header.
    ASSERT_EQ(RunSspack({"build", WriteManifest(QJsonObject{{"strings", listed["strings"]}}), "-o",
                         again})
                  .exitCode,
              0);
    QFile rebuilt(again);
    ASSERT_TRUE(rebuilt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rebuilt.readAll().contains(bytes));
}

TEST_F(SspackTest, BadManifestsNameTheFieldAndExitWithStatus2) {
    // Each case holds one mistake and the path the message must contain, down to the index: 256
    // does not fit the byte of an effect, so [1, 256] is blamed as DefaultEffects[1]. U+0100 has
    // no Windows-1252 byte, and neither has U+0080, whose byte value belongs to the euro sign. The
    // last case is cut-off JSON, where no field can be named and the manifest's file name stands
    // in.
    const struct {
        const char* manifest;
        const char* message;
    } cases[] = {
        {R"({"header": {"NoSuchField": 1}})", "header.NoSuchField"},
        {R"({"header": {"DefaultSeconds": "ten"}})", "header.DefaultSeconds"},
        {R"({"header": {"DefaultSeconds": 1.5}})", "header.DefaultSeconds"},
        {R"({"header": {"AllowExeMode": 1}})", "header.AllowExeMode"},
        {R"({"header": {"ItemCount": 4}})", "header.ItemCount"},
        {R"({"header": {"LogoExt": ".toolong"}})", "header.LogoExt"},
        {R"({"strings": {"SaverNam": "x"}})", "strings.SaverNam"},
        {R"({"strings": {"SaverName": "\u0100"}})", "strings.SaverName"},
        {R"({"strings": {"SaverName": "\u0080"}})", "strings.SaverName"},
        {R"({"strings": {"DefaultEffects": [1, 256]}})", "strings.DefaultEffects[1]"},
        {R"({"logo": {"file": "missing.png"}})", "logo.file"},
        {R"({"logo": {"file": "logo.png", "compress": false}})", "logo.compress"},
        {R"({"items": [{"CaptionText": "x"}]})", "items[0].file"},
        {R"({"items": [{"file": "a.jpg"}, {"file": "missing.jpg"}]})", "items[1].file"},
        {R"({"items": [{"file": "a.jpg", "compress": "yes"}]})", "items[0].compress"},
        {R"({"items": [{"file": "a.jpg", "ChunkOffset": 0}]})", "items[0].ChunkOffset"},
        {R"({"items": [{"file": "a.jpg", "Effects": "abc"}]})", "items[0].Effects"},
        {R"({"items": {"file": "a.jpg"}})", "items"},
        {R"({"masks": [{"file": "a.jpg"}]})", "masks[0].MaskFormat"},
        {R"({"enterSounds": [{"file": "a.jpg", "Extension": ".abcdefgh"}]})",
         "enterSounds[0].Extension"},
        {R"({"Items": []})", "Items"},
        {R"({"header": )", "manifest.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest);
        // Written into the inputs' folder, so that a.jpg and logo.png are found and each case
        // fails for its own mistake and not for a file.
        QFile file(dir_.filePath("in/manifest.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.manifest);
        // Closing flushes the manifest; the tool would otherwise read an empty or partial one.
        file.close();
        const QString out = dir_.filePath("bad.scr");

        const Result result = RunSspack({"build", file.fileName(), "-o", out});

        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        // A rejected manifest must not leave a package behind, not even a partial one.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST_F(SspackTest, OutputThatCannotBeWrittenIsAFailure) {
    const QString package = Build();
    for (const QStringList& args : {QStringList{"list", package, "--json"},
                                    QStringList{"list", package}, QStringList{"--help"}}) {
        // Started by hand because Run captures standard output, while here it has to go to a
        // device that refuses each write with "no space left".
        QProcess sspack;
        sspack.setStandardOutputFile(QStringLiteral("/dev/full"));
        sspack.start(SSPACK_PATH, args);
        ASSERT_TRUE(sspack.waitForFinished(30000));
        // Output may be buffered, so the failure can come as late as the final flush; the tool
        // must still notice it and exit with 1.
        EXPECT_EQ(sspack.exitCode(), 1) << args.join(' ').toStdString();
        // The whole of standard error is compared, so a second message or a different reason fails
        // too.
        EXPECT_EQ(sspack.readAllStandardError(),
                  "sspack: cannot write to standard output: No space left on device\n")
            << args.join(' ').toStdString();
    }
}

// The player's copies of chunks are private; unpacked files are the user's.
TEST_F(SspackTest, ExtractedFilesFollowTheUmask) {
    const QString package = Build();
    const QString out = dir_.filePath("unpacked");
    // The :: is needed because testing::Test has a member named Run that would be found first. The
    // shell sets the umask for the tool alone; the arguments after the script become $0, $1 and
    // $2, which spares quoting the paths.
    const Result result = ::Run("/bin/sh", {"-c", "umask 027 && exec \"$0\" extract \"$1\" \"$2\"",
                                            SSPACK_PATH, package, out});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList files = QDir(out).entryList(QDir::Files);
    // With an empty folder the loop below would check nothing and pass.
    ASSERT_TRUE(files.contains("items-0.jpg")) << files.join(' ').toStdString();
    // New files ask for 0666, and a umask of 027 leaves 0640: read and write for the user, read
    // for the group. The mask 0x0777 drops Qt's separate owner bits, which repeat the user's here.
    for (const QString& name : files)
        EXPECT_EQ(QFileInfo(QDir(out).filePath(name)).permissions() & 0x0777,
                  QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup)
            << name.toStdString();
}

// A file that cannot be read, the manifest too, is a failure (1), said once with the
// file's name and the system's reason.
TEST_F(SspackTest, AFileThatCannotBeReadIsAFailureWithTheReason) {
    const QString out = dir_.filePath("out.scr");
    const QString missing = dir_.filePath("missing.json");
    // The inputs' folder exists since SetUp, so it serves as a path that is there but is no file.
    const QString folder = dir_.filePath("in");
    const struct {
        QStringList args;
        QString message;
    } cases[] = {
        {{"build", missing, "-o", out},
         missing + ": cannot read the manifest: No such file or directory"},
        {{"build", folder, "-o", out},
         folder + ": cannot read the manifest: file to open is a directory"},
        {{"list", missing}, missing + ": cannot open the file: No such file or directory"},
        {{"list", folder}, folder + ": it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        const Result result = RunSspack(c.args);
        // Status 1 is for files that cannot be read; status 2 stays with mistakes in the
        // manifest's content or on the command line.
        EXPECT_EQ(result.exitCode, 1) << c.args.join(' ').toStdString();
        // An exact match of all error output shows that the reason is given once, with nothing
        // around it.
        EXPECT_EQ(result.err.toStdString(), ("sspack: " + c.message + "\n").toStdString());
    }
}

// File names are bytes: one that is not UTF-8 (Latin-1 here) is read, and reaches
// the printed xscreensaver line unchanged. The shell passes the bytes, which a
// QProcess argument could not.
TEST_F(SspackTest, ReadsSaversWhoseNamesAreNotUtf8) {
    QFile built(Build());
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    // The literal is split before "e.scr" because the e is a hex digit and would be taken into the
    // escape before it.
    const QByteArray latin1 = dir_.path().toUtf8() +
                              "/Gr\xfc\xdf"
                              "e.scr";
    // Written through the standard library, which takes the path as bytes; a QFile name is a
    // QString and would be encoded anew. The temporary stream closes at the end of the statement,
    // so the file is complete before the shell starts.
    std::ofstream(latin1.toStdString(), std::ios::binary) << built.readAll().toStdString();
    // printf makes the two bytes from octal escapes, \374 being 0xFC and \337 being 0xDF; these
    // stop after three digits, so the e that follows is kept. The && lets a failed listing decide
    // the exit status, and only the second command's output reaches the test.
    const QString script =
        "sspack=$0; f=$(printf '%s/Gr\\374\\337e.scr' \"$1\"); "
        "\"$sspack\" list \"$f\" --json >/dev/null && "
        "\"$sspack\" xscreensaver \"$f\" --dir \"$1\" 2>/dev/null";
    QProcess shell;
    shell.start("/bin/sh", {"-c", script, SSPACK_PATH, dir_.path()});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    // The path has to appear in single quotes with its raw bytes, so the comparison is made on
    // bytes and not on decoded text.
    EXPECT_TRUE(shell.readAllStandardOutput().contains("'" + latin1 + "'"));
}

TEST_F(SspackTest, FileWithoutAPackageIsAnError) {
    // a.jpg can be read but holds plain text, so the failure is about its content. It gives status
    // 1, not the 2 of a wrong command line.
    const Result result = RunSspack({"list", dir_.filePath("in/a.jpg")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("no package")) << result.err.toStdString();
}

TEST_F(SspackTest, OptionsGoAnywhereAfterTheCommand) {
    const QString out = dir_.filePath("early.scr");
    // The other builds here put -o after the manifest; this one puts it before.
    ASSERT_EQ(RunSspack({"build", "-o", out, WriteManifest(FullManifest())}).exitCode, 0);

    const Result before = RunSspack({"list", "--json", out});
    const Result after = RunSspack({"list", out, "--json"});

    EXPECT_EQ(before.exitCode, 0) << before.err.toStdString();
    // Two empty outputs would also be equal, so the first must hold a listing before the
    // comparison means anything.
    EXPECT_FALSE(QJsonDocument::fromJson(before.out).object().isEmpty());
    EXPECT_EQ(before.out, after.out);
}

TEST_F(SspackTest, CommandLineMistakesNameTheArgumentAndExitWithStatus2) {
    const QString package = Build();
    // Build has already written this manifest, so the two build cases fail for the output option
    // and not for an unreadable file.
    const QString manifest = dir_.filePath("in/manifest.json");
    // Covers no command, an unknown command or option, too few or too many operands, and options
    // without their value. The second column is the word the message must contain, so the user
    // sees which argument is at fault.
    const struct {
        QStringList args;
        const char* named;
    } cases[] = {
        {{}, "no command"},
        {{"frob"}, "frob"},
        {{"list", "--bogus", package}, "bogus"},
        {{"list"}, "FILE"},
        {{"list", package, "extra"}, "extra"},
        {{"extract", package}, "DIR"},
        {{"build", manifest}, "-o"},
        {{"build", manifest, "-o"}, "-o"},
        {{"xscreensaver"}, "SAVER"},
        {{"xscreensaver", package, "--dir"}, "dir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result result = RunSspack(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(c.named)) << result.err.toStdString();
    }
}

TEST(Sspack, EveryCommandDescribesItsOwnOptions) {
    // The "list" case puts a word before --help that names no file: help has to be printed before
    // the tool tries to open anything.
    const std::pair<QStringList, QStringList> cases[] = {
        {{"--help"}, {"build", "list", "extract", "xscreensaver", "--version"}},
        {{"build", "--help"}, {"MANIFEST", "--output", "--player"}},
        {{"list", "x", "--help"}, {"FILE", "--json"}},
        {{"extract", "--help"}, {"FILE", "DIR"}},
        {{"xscreensaver", "--help"}, {"SAVER", "--dir", "--player"}},
    };
    for (const auto& [args, mentioned] : cases) {
        const Result result = RunSspack(args);
        EXPECT_EQ(result.exitCode, 0) << args.join(' ').toStdString();
        // Help was asked for, so it belongs on standard output; text sent to standard error would
        // not be found here.
        for (const QString& word : mentioned)
            EXPECT_TRUE(result.out.contains(word.toUtf8()))
                << args.join(' ').toStdString() << " lacks " << word.toStdString();
    }
    const Result version = RunSspack({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Just the name and the first two numbers are fixed, so a new version does not break the test.
    EXPECT_TRUE(QString::fromUtf8(version.out).contains(QRegularExpression("^sspack \\d+\\.\\d+")))
        << version.out.toStdString();
}

// What one of xscreensaver's XML descriptions says about a program, as far as the test compares
// it.
struct Hack {
    QString name, label;
    QStringList commandArgs;
    // id, label and arg of each <file> parameter
    QList<QStringList> files;
    QString description;
};

// Reads the description strictly: a child element it does not know is a failure, so that anything
// new the tool writes must be added here as well.
Hack ReadHack(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    Hack hack;
    EXPECT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QLatin1String("screensaver"));
    hack.name = xml.attributes().value("name").toString();
    hack.label = xml.attributes().value("_label").toString();
    // Each branch has to read its element to the end. A child left half read would make the next
    // call stop at that child's end tag, and the loop would finish before the remaining elements.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("command")) {
            hack.commandArgs << xml.attributes().value("arg").toString();
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("file")) {
            const auto attributes = xml.attributes();
            hack.files << QStringList{attributes.value("id").toString(),
                                      attributes.value("_label").toString(),
                                      attributes.value("arg").toString()};
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("_description")) {
            hack.description = xml.readElementText();
        } else {
            ADD_FAILURE() << "unknown element " << xml.name().toString().toStdString();
            xml.skipCurrentElement();
        }
    }
    // Broken XML ends the loop just as the root's end tag does; only the error state tells them
    // apart.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return hack;
}

// The text xscreensaver's resource reader makes of an entry: a backslash keeps the
// character after it and goes.
QString ResourceValue(const QString& line) {
    QString value;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Skips the backslash and lets the next line take the character after it, so two
        // backslashes become one. A backslash at the very end has nothing to protect and is kept.
        if (line[i] == QLatin1Char('\\') && i + 1 < line.size()) ++i;
        value += line[i];
    }
    return value;
}

// The words /bin/sh makes of `command`, as xscreensaver runs it.
QStringList ShellWords(const QString& command) {
    // The command is not run: its words become arguments of printf, which repeats its format for
    // each and so prints one per line. Quotes and variables are handled as in a real run. Empty
    // words are dropped below, and a word with a newline in it would count as two.
    const Result result = Run("/bin/sh", {"-c", "printf '%s\\n' " + command});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QString::fromUtf8(result.out).split('\n', Qt::SkipEmptyParts);
}

TEST_F(SspackTest, XscreensaverHackRunsThePlayerOnTheSaver) {
    // A folder and a name the shell must be kept from splitting or expanding, and
    // the resource reader from unescaping.
    const QString folder = dir_.filePath("my savers $HOME");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The name holds one backslash, written twice for C++, and an apostrophe, which would end a
    // simply single-quoted shell word too early.
    const QString saver = folder + "/it's a\\b.scr";
    ASSERT_TRUE(QFile::copy(Build(), saver));
    // Without --player the command and the description use the plain name; with it, the path
    // given. The description's file name is then that path in lower case with slashes and spaces
    // turned into underscores.
    const struct {
        QStringList player;
        QString program, file;
    } cases[] = {
        {{}, "ssplayer", "ssplayer.xml"},
        {{"--player", "/opt/Saver Kit/ssplayer"},
         "/opt/Saver Kit/ssplayer",
         "_opt_saver_kit_ssplayer.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const QString hacks = dir_.filePath("hacks");
        // Emptied for each case, so the folder's listing below shows just what this run wrote.
        QDir(hacks).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(hacks));

        const Result result =
            RunSspack(QStringList{"xscreensaver", saver, "--dir", hacks} + c.player);

        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(QDir(hacks).entryList(QDir::Files), QStringList{c.file});
        // Savers of one program share the description: it names no saver, and the
        // settings program reads each one's file out of its own command.
        const Hack hack = ReadHack(hacks + "/" + c.file);
        EXPECT_EQ(hack.name, c.program);
        EXPECT_FALSE(hack.description.contains(saver)) << hack.description.toStdString();
        EXPECT_EQ(hack.commandArgs, QStringList{"-root"});
        // The % is where xscreensaver puts the file the user picks, which is how one description
        // serves many savers.
        EXPECT_EQ(hack.files, (QList<QStringList>{{"package", "Saver file", "--package %"}}));

        // One entry, ended by a newline escape and a line continuation.
        static const QRegularExpression continued("^(.*) \\\\n\\\\\n$");
        // In the pattern four backslashes stand for one in the output. The entry therefore has to
        // end in a space, a backslash with the letter n, and a backslash right before the real
        // newline. A dot matches no newline, so a second line would not pass.
        const QRegularExpressionMatch raw = continued.match(QString::fromUtf8(result.out));
        ASSERT_TRUE(raw.hasMatch()) << result.out.toStdString();
        static const QRegularExpression entry("^\\s*\"([^\"]*)\"\\s+(.*)$");
        // The layers are undone in the order xscreensaver meets them: first the resource file's
        // backslashes, then, in ShellWords, the shell's quoting. The other way round, the shell
        // would see backslashes meant for the resource reader.
        const QRegularExpressionMatch line = entry.match(ResourceValue(raw.captured(1)));
        ASSERT_TRUE(line.hasMatch()) << result.out.toStdString();
        // The label in quotes is the SaverName of the manifest, not the name of the file.
        EXPECT_EQ(line.captured(1), QString::fromUtf8("Sommer Grüße"));
        const QStringList expected{c.program, "--package", saver, "-root"};
        // The saver's path has to come back as one word with its spaces, apostrophe, backslash and
        // literal $HOME, and so does a player path with a space in it.
        EXPECT_EQ(ShellWords(line.captured(2)), expected);
    }
}

}  // namespace

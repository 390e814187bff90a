/*
 * Checks a settings store of nested keys and typed values, first as a tree in memory and then as
 * the file that holds it. The tree tests need no file: they write values, serialize or parse the
 * text form, and compare trees. The store tests create a temporary configuration folder first,
 * because the current user's store is looked up inside it. Changes then go through small write and
 * delete helpers, and the result is read back through a registry, by loading the tree or from the
 * raw file text. Two tests fork real processes, since sharing one file between programs is what
 * the locking is for.
 */
#include "platform/registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <string>

#include "support/registry_writes.h"
#include "support/temp_config_folder.h"

namespace ss {
namespace {

using test::TempConfigFolder;

// The temporary stream is flushed and closed at the end of the statement, so the text is on file
// before the next registry call reads it.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pins the order of the output: keys come out sorted, so the one created last stands first, while
// values keep the order they were written in, "Seconds" before "Effect". Parent keys such as
// "Software" that hold nothing of their own get no section.
TEST(RegistryTreeTest, WritesTheDocumentedTextForm) {
    RegistryTree tree;
    tree.Write("\\Software\\Quorvane\\Demo", "Seconds", RegistryValue::FromNumber(12));
    tree.Write("\\Software\\Quorvane\\Demo", "Effect",
               RegistryValue::FromString(std::string("\x01\x05", 2)));
    tree.Write("Software\\Quorvane\\Demo\\PlayList", "item0",
               RegistryValue::FromString("C:\\a \"b\".mp3"));
    tree.CreateKey("Control Panel\\Desktop");

    EXPECT_EQ(tree.Serialize(),
              "; ssplayer settings of the current user\n"
              "\n[Control Panel\\Desktop]\n"
              "\n[Software\\Quorvane\\Demo]\n"
              "\"Seconds\"=dword:0000000c\n"
              "\"Effect\"=\"\\x01\\x05\"\n"
              "\n[Software\\Quorvane\\Demo\\PlayList]\n"
              "\"item0\"=\"C:\\\\a \\\"b\\\".mp3\"\n");
}

TEST(RegistryTreeTest, EveryValueSurvivesTheTextForm) {
    const std::string allBytes = [] {
        std::string bytes;
        // The counter is an int because a char could never reach 256. The first byte is a NUL, so
        // the string must be handled by its length throughout.
        for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
        return bytes;
    }();
    RegistryTree tree;
    // Each odd part could be mistaken for syntax in a section line: the blanks at both ends, the
    // brackets, the control bytes, and a literal %20 that must come back as three characters, not
    // as a space.
    const std::string oddKey = "Software\\ lead%20[x]\x01\x7f\xc3\xa9 ";
    tree.Write(oddKey, "", RegistryValue::FromNumber(0xFFFFFFFF));
    tree.Write(oddKey, "a\"=b\\", RegistryValue::FromString(allBytes));
    tree.Write(oddKey, "empty", RegistryValue::FromString(""));
    tree.Write(oddKey, "blob", RegistryValue::FromBinary(allBytes));
    tree.Write(oddKey, "no bytes", RegistryValue::FromBinary(""));
    tree.Write("Software\\Other", "zero", RegistryValue::FromNumber(0));

    RegistryTree parsed = RegistryTree::Parse(tree.Serialize());

    EXPECT_EQ(parsed, tree);
    EXPECT_EQ(parsed.Read(oddKey, "a\"=b\\"), RegistryValue::FromString(allBytes));
}

// Accepts more than the serializer writes: CRLF line ends, indentation, trailing blanks and a
// dword of a single upper-case digit, where C gives 12. A hex list stays binary even when its four
// bytes could be read as a number.
TEST(RegistryTreeTest, ReadsHandEditedText) {
    RegistryTree tree = RegistryTree::Parse(
        "; comment\r\n"
        "  [Software\\Quorvane\\Demo]  \r\n"
        "\t\"Seconds\"=dword:C\r\n"
        "\"Loop\"=hex:01,00,00,00\r\n");

    EXPECT_EQ(tree.Read("Software\\Quorvane\\Demo", "Seconds"), RegistryValue::FromNumber(12));
    EXPECT_EQ(tree.Read("Software\\Quorvane\\Demo", "Loop"),
              RegistryValue::FromBinary(std::string("\x01\0\0\0", 4)));
}

TEST(RegistryTreeTest, DamagedTextNamesTheLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"\"A\"=dword:1\n", "line 1:"},
        {"[K]\n[Unterminated\n", "line 2:"},
        {"[K]\n\"A\"=dword:\n", "line 2:"},
        {"[K]\n\"A\"=dword:123456789\n", "line 2:"},
        {"[K]\n\"A\"=dword:12g\n", "line 2:"},
        {"[K]\n\"A\"=qword:1\n", "line 2:"},
        {"[K]\n\"A\"=\"unterminated\n", "line 2:"},
        {"[K]\n\"A\"=\"bad \\q escape\"\n", "line 2:"},
        {"[K]\n\"A\"=\"short \\x4\"\n", "line 2:"},
        {"[K]\n\"A\"=\"x\" trailing\n", "line 2:"},
        {"[K]\n\"A\"=hex:1,2\n", "line 2:"},
        {"[K]\n\"A\"=hex:01,\n", "line 2:"},
        {"[K]\n\"A\"=hex:0", "line 2:"},  // a lone digit at the very end of the text
        {"[K]\nA=dword:1\n", "line 2:"},
        {"[K]\n\n\"A\"\n", "line 3:"},
        {"[%zz]\n", "line 1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            RegistryTree::Parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const RegistryError& error) {
            EXPECT_NE(std::string(error.what()).find(c.line), std::string::npos) << error.what();
        }
    }
}

TEST(RegistryTreeTest, PathsAndNamesIgnoreLetterCaseAndExtraSeparators) {
    RegistryTree tree;
    tree.Write("\\Software\\Quorvane\\My Saver\\", "Seconds", RegistryValue::FromNumber(5));
    // Finds the value written just above, so it replaces the 5 with 7 and adds neither a second
    // key nor a second name.
    tree.Write("SOFTWARE\\quorvane\\MY SAVER", "SECONDS", RegistryValue::FromNumber(7));

    EXPECT_EQ(tree.Read("software\\\\Quorvane\\my saver", "seconds"), RegistryValue::FromNumber(7));
    EXPECT_EQ(tree.Serialize().find("SECONDS"), std::string::npos) << "the first spelling stays";
    // Never written to directly: a key exists as soon as something lies below it.
    EXPECT_TRUE(tree.KeyExists("Software"));
    EXPECT_TRUE(tree.KeyExists("\\Software\\Quorvane\\"));
    // "My" is only the beginning of the name "My Saver"; paths match by whole components.
    EXPECT_FALSE(tree.KeyExists("Software\\Quorvane\\My"));
    EXPECT_FALSE(tree.Read("Software\\Quorvane", "Seconds").has_value());
}

TEST(RegistryTreeTest, DeleteKeyTakesSubkeysButNotSiblings) {
    RegistryTree tree;
    tree.Write("Software\\Q\\A", "v", RegistryValue::FromNumber(1));
    tree.Write("Software\\Q\\A\\PlayList", "item0", RegistryValue::FromString("x"));
    // Shares its first letters with the deleted key but isn't below it, so a deletion by plain
    // text prefix would wrongly take it too.
    tree.Write("Software\\Q\\AB", "v", RegistryValue::FromNumber(2));

    EXPECT_TRUE(tree.DeleteKey("software\\q\\a"));

    EXPECT_FALSE(tree.KeyExists("Software\\Q\\A"));
    EXPECT_FALSE(tree.KeyExists("Software\\Q\\A\\PlayList"));
    EXPECT_EQ(tree.Read("Software\\Q\\AB", "v"), RegistryValue::FromNumber(2));
    EXPECT_FALSE(tree.DeleteKey("Software\\Q\\A"));
    // A path without any component names no key, so nothing is deleted and the sibling is still
    // there for the checks below.
    EXPECT_FALSE(tree.DeleteKey("\\"));
    EXPECT_TRUE(tree.DeleteValue("Software\\Q\\AB", "V"));
    EXPECT_FALSE(tree.Read("Software\\Q\\AB", "v").has_value());
    EXPECT_TRUE(tree.KeyExists("Software\\Q\\AB"));
}

TEST(RegistryTest, ReadingAMissingStoreCreatesNothing) {
    TempConfigFolder folder;
    // Neither the file nor its parent folder exists, so a read must treat both as an empty store
    // and leave the disk alone.
    Registry registry(folder.Path() / "sub" / "registry.ini");

    EXPECT_FALSE(registry.KeyExists("Software\\Quorvane\\Demo"));
    EXPECT_FALSE(registry.Read("Software\\Quorvane\\Demo", "Seconds").has_value());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "sub"));
}

TEST(RegistryTest, ChangesReachAnotherReaderOfTheSameFile) {
    TempConfigFolder folder;
    Registry writer = Registry::CurrentUser();
    test::WriteNumber(writer, "Software\\Quorvane\\Demo", "Seconds", 12);
    test::WriteString(writer, "Software\\Quorvane\\Demo", "Effect", "\x03\x04");

    Registry reader(folder.Path() / "registry.ini");
    EXPECT_EQ(reader.Read("Software\\Quorvane\\Demo", "Seconds"), RegistryValue::FromNumber(12));
    EXPECT_EQ(reader.Read("Software\\Quorvane\\Demo", "Effect"),
              RegistryValue::FromString("\x03\x04"));
    // The reader has already read the file once; it must see the deletion without being
    // constructed anew.
    EXPECT_TRUE(test::DeleteValue(writer, "Software\\Quorvane\\Demo", "Seconds"));
    EXPECT_FALSE(reader.Read("Software\\Quorvane\\Demo", "Seconds").has_value());
}

TEST(RegistryTest, DamagedFileIsReportedAndNeverOverwritten) {
    TempConfigFolder folder;
    const std::filesystem::path file = folder.Path() / "registry.ini";
    // Only the second line is damaged. The valid value after it would be lost if a save replaced
    // the file with whatever could be parsed.
    const std::string damaged =
        "[Software\\Quorvane\\Demo]\n\"Seconds\"=dword:zz\n\"Effect\"=\"\\x01\"\n";
    WriteText(file, damaged);
    Registry registry(file);

    try {
        registry.Load();
        ADD_FAILURE() << "accepted";
    } catch (const RegistryError& error) {
        EXPECT_NE(std::string(error.what()).find(file.string() + ", line 2"), std::string::npos)
            << error.what();
    }
    // Saving must fail on the same damage as loading, before anything is written.
    EXPECT_THROW(test::WriteNumber(registry, "Software\\Quorvane\\Demo", "Seconds", 5),
                 RegistryError);
    EXPECT_EQ(ReadText(file), damaged);
}

TEST(RegistryTest, ConcurrentProcessesSavingDifferentValuesLoseNothing) {
    TempConfigFolder folder;
    constexpr int kProcesses = 4;
    constexpr int kValuesEach = 15;
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, which runs no destructors or exit handlers, so it can't
        // clean up the folder object or test state inherited from the parent.
        if (pid == 0) {
            Registry registry = Registry::CurrentUser();
            for (int i = 0; i < kValuesEach; ++i) {
                test::WriteNumber(registry, "Software\\Quorvane\\Saver" + std::to_string(process),
                                  "v" + std::to_string(i), static_cast<uint32_t>(i));
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // All 60 values must be there. Each process has a key of its own but shares the file, so a
    // save based on a stale read would show as another process's missing values.
    RegistryTree tree = Registry::CurrentUser().Load();
    for (int process = 0; process < kProcesses; ++process) {
        for (int i = 0; i < kValuesEach; ++i) {
            EXPECT_EQ(tree.Read("Software\\Quorvane\\Saver" + std::to_string(process),
                                "v" + std::to_string(i)),
                      RegistryValue::FromNumber(static_cast<uint32_t>(i)))
                << process << "/" << i;
        }
    }
}

// A writer that never lets go of the lock (stuck, or hostile) costs a save a few
// seconds and a reason, never a hang, and the file stays as it was.
TEST(RegistryTest, GivesUpOnALockHeldByAnotherProcess) {
    TempConfigFolder folder;
    Registry registry = Registry::CurrentUser();
    // This first save also leaves the lock file behind, which the child opens without creating it.
    test::WriteNumber(registry, "Software\\Quorvane\\Demo", "Seconds", 12);
    const std::string before = ReadText(registry.File());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        std::filesystem::path lockPath = registry.File();
        lockPath += ".lock";
        // Opened after the fork, so the lock belongs to the child's own open file and lasts until
        // the child is killed.
        const int fd = ::open(lockPath.c_str(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        for (;;) ::pause();
    }
    char byte = 0;
    // Blocks until the child reports that it holds the lock; otherwise the save could get in
    // first.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    // Runs on another thread so that the wait for it can be bounded.
    auto save = std::async(std::launch::async, [&] {
        try {
            test::WriteNumber(registry, "Software\\Quorvane\\Demo", "Seconds", 30);
        } catch (const RegistryError& error) {
            return std::string(error.what());
        }
        return std::string("saved");
    });
    // The outcome is recorded before the holder is killed, so a save freed only by the kill still
    // counts as hanging. The kill must come before the assertion: the destructor of a future from
    // std::async waits for its task, and would hang with the lock still held.
    const bool ended = save.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    ASSERT_TRUE(ended) << "the save waits for ever";
    EXPECT_NE(save.get().find("held by another program"), std::string::npos);
    EXPECT_EQ(ReadText(registry.File()), before);
}

// A store grown to hundreds of thousands of values, as another process or a huge
// playlist can make it, loads and saves: the work per value does not grow with the
// number of values in its key.
TEST(RegistryTest, AGrownStoreLoadsAndSaves) {
    TempConfigFolder folder;
    constexpr int kValues = 300000;
    std::string text = "[Software\\Quorvane\\Demo\\PlayList]\n";
    for (int i = 0; i < kValues; ++i)
        text += "\"item" + std::to_string(i) + "\"=\"/music/" + std::to_string(i) + ".mp3\"\n";
    Registry registry = Registry::CurrentUser();
    // Writes the whole store in one go instead of through 300000 separate saves.
    WriteText(registry.File(), text);

    // Replaces item7 despite the letter case, while item300000 below is new, as the generated
    // names end at item299999.
    test::WriteString(registry, "Software\\Quorvane\\Demo\\PlayList", "ITEM7", "/music/new.mp3");
    test::WriteString(registry, "Software\\Quorvane\\Demo\\PlayList", "item300000",
                      "/music/last.mp3");
    EXPECT_TRUE(test::DeleteValue(registry, "Software\\Quorvane\\Demo\\PlayList", "item0"));

    const RegistryTree tree = registry.Load();
    EXPECT_EQ(tree.Read("Software\\Quorvane\\Demo\\PlayList", "item7"),
              RegistryValue::FromString("/music/new.mp3"));
    EXPECT_EQ(tree.Read("Software\\Quorvane\\Demo\\PlayList", "item299999"),
              RegistryValue::FromString("/music/299999.mp3"));
    EXPECT_EQ(tree.Read("Software\\Quorvane\\Demo\\PlayList", "Item300000"),
              RegistryValue::FromString("/music/last.mp3"));
    EXPECT_FALSE(tree.Read("Software\\Quorvane\\Demo\\PlayList", "item0").has_value());
    // The neighbour of the deleted first value must still be found under its own name.
    EXPECT_EQ(tree.Read("Software\\Quorvane\\Demo\\PlayList", "item1"),
              RegistryValue::FromString("/music/1.mp3"));
}

TEST(RegistryTest, ConfigFolderFollowsTheEnvironment) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* expected;
    };
    // The program's own variable wins and is used as it stands, while the XDG folder gets
    // "ssplayer" appended. An empty own value counts as unset, and a relative XDG path is passed
    // over for the one under HOME.
    const Case cases[] = {
        {"/cfg/own", "/cfg/xdg", "/cfg/own"},
        {"", "/cfg/xdg", "/cfg/xdg/ssplayer"},
        {nullptr, "relative/xdg", "/home/tester/.config/ssplayer"},
        {nullptr, nullptr, "/home/tester/.config/ssplayer"},
    };
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    const char* savedXdg = getenv("XDG_CONFIG_HOME");
    // Copied because later setenv calls may invalidate the pointer from getenv; after that the
    // pointer only tells whether the variable was set.
    const std::string savedXdgValue = savedXdg ? savedXdg : "";
    ::setenv("HOME", "/home/tester", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Null removes the variable, whereas an empty string sets it to nothing; the cases need
        // both.
        auto set = [](const char* name, const char* value) {
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        };
        set("SSPLAYER_CONFIG_DIR", c.own);
        set("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(Registry::ConfigFolder(), std::filesystem::path(c.expected));
    }
    ::unsetenv("SSPLAYER_CONFIG_DIR");
    ::setenv("HOME", savedHome.c_str(), 1);
    savedXdg ? ::setenv("XDG_CONFIG_HOME", savedXdgValue.c_str(), 1)
             : ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace ss

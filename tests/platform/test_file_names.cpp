#include "platform/file_names.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

TEST(FileNames, NamesThatAreNotUtf8ComeBackByteForByte) {
    const std::string names[] = {
        "plain.scr",
        "Gr\xc3\xbc\xc3\x9f"
        "e.scr",  // UTF-8
        "Gr\xfc\xdf"
        "e.scr",                        // Latin-1
        "cut \xe2\x82",                 // a character cut short
        "overlong \xc0\xaf",            // "/" in two bytes
        "surrogate \xed\xa0\x80",       // UTF-16's half in UTF-8
        "beyond \xf4\x90\x80\x80",      // past U+10FFFF
        "emoji \xf0\x9f\x98\x80 \xff",  // four bytes, then a stray one
    };
    for (const std::string& bytes : names) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(EncodeFileName(DecodeFileName(bytes)), bytes);
    }
}

TEST(FileNames, Utf8DecodesAsQtDecodesIt) {
    for (const char* bytes : {"saver.scr",
                              "Gr\xc3\xbc\xc3\x9f"
                              "e",
                              "emoji \xf0\x9f\x98\x80"}) {
        EXPECT_EQ(DecodeFileName(bytes), QString::fromUtf8(bytes)) << bytes;
        EXPECT_EQ(EncodeFileName(QString::fromUtf8(bytes)), bytes) << bytes;
    }
    // Each stray byte stands for itself, apart from the characters around it.
    EXPECT_EQ(DecodeFileName("a\xfc"
                             "b"),
              QString::fromUtf16(u"a\xDCFC"
                                 "b"));
}

}  // namespace
}  // namespace ss

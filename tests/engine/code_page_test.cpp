#include "engine/code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/errors.h"
#include "tests/support/failure_of.h"

namespace quorvel::engine {
namespace {

struct Conversion {
    const char* codePage;
    std::string bytes;
    std::string utf8;
};

// Both ways: table bytes to UTF-8 and back.
TEST(CodePage, ConvertsBothWays) {
    const Conversion cases[] = {
        {"CP1252", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        // An undefined byte reads as the character of its number and goes
        // back to the same byte.
        {"CP1252", "odd \x81\x8D\x8F\x90\x9D", "odd \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"CP1251", "\xC6\xF3\xEA", "\xD0\x96\xD1\x83\xD0\xBA"},
        {"CP437", "\x82\xB0", "\xC3\xA9\xE2\x96\x91"},
        {"UTF-8", "\xE6\xBC\xA2", "\xE6\xBC\xA2"},
        {"CP932",
         "\x8A\xBF\x8E\x9A"
         "abc",
         "\xE6\xBC\xA2\xE5\xAD\x97"
         "abc"},
        {"CP1252", "", ""},
    };
    for (const Conversion& c : cases) {
        CodePage page(c.codePage);
        EXPECT_EQ(page.toUtf8(c.bytes), c.utf8) << c.codePage;
        EXPECT_EQ(page.fromUtf8(c.utf8), c.bytes) << c.codePage;
        EXPECT_EQ(page.fromUtf8(c.utf8, '?'), c.bytes) << c.codePage;
    }
}

TEST(CodePage, EveryByteOfASingleByteCodePageSurvivesTheRoundTrip) {
    for (const char* name : {"CP1252", "CP1250", "CP1251", "CP437", "ISO-8859-1"}) {
        CodePage page(name);
        ASSERT_TRUE(page.singleByte()) << name;
        std::string all;
        for (int b = 0; b < 256; ++b) {
            all += static_cast<char>(b);
        }
        EXPECT_EQ(page.fromUtf8(page.toUtf8(all)), all) << name;
    }
}

TEST(CodePage, TablesOfASingleByteCodePage) {
    CodePage cp1252("CP1252");
    EXPECT_TRUE(cp1252.asciiCompatible());
    EXPECT_EQ(cp1252.characterOf(0x80), U'\u20AC');
    EXPECT_EQ(cp1252.characterOf(0x81), U'\u0081');  // undefined: its own number
    EXPECT_EQ(cp1252.byteOf(U'\u20AC'), 0x80);
    EXPECT_EQ(cp1252.byteOf(U'\u0081'), 0x81);
    EXPECT_EQ(cp1252.byteOf(U'\u0416'), std::nullopt);
    // A defined byte keeps its character even where an undefined byte has
    // the same number: U+0080 has no byte, 0x80 is the euro sign.
    EXPECT_EQ(cp1252.byteOf(U'\u0080'), std::nullopt);
    EXPECT_FALSE(CodePage("UTF-8").singleByte());
    EXPECT_FALSE(CodePage("CP932").singleByte());
}

// A cut or refused sequence of a code page of several bytes per character.
TEST(CodePage, ABrokenSequenceReadsAsTheReplacementCharacter) {
    CodePage page("UTF-8");
    // Cut off at the end: one broken character.
    EXPECT_EQ(page.toUtf8("ab\xE6\xBC"), "ab\xEF\xBF\xBD");
    // Refused bytes in the middle: one replacement each.
    EXPECT_EQ(page.toUtf8("a\xFF\xFE"
                          "b"),
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b");
}

TEST(CodePage, RefusesWhatTheCodePageCannotHold) {
    struct Refusal {
        const char* codePage;
        std::string utf8;
        std::string substituted;
    };
    const Refusal cases[] = {
        {"CP1252", "\xD0\x96uk", "?uk"},              // a Cyrillic letter
        {"CP1252", "bad \xC3 UTF-8", "bad ? UTF-8"},  // not UTF-8 at all
        {"CP1252", "\xED\xA0\x80", "???"},            // a surrogate
        {"CP1252",
         "a\xF0\x9F\x98\x80"
         "b",
         "a?b"},                            // beyond the BMP
        {"CP1251", "caf\xC3\xA9", "caf?"},  // no é in CP1251
        {"CP932",
         "\xC3\xA9"
         "a",
         "?a"},                         // several bytes per character
        {"CP932", "a\xE6\xBC", "a??"},  // UTF-8 cut off at the end
    };
    for (const Refusal& c : cases) {
        CodePage page(c.codePage);
        EXPECT_EQ(test::failureOf([&] { page.fromUtf8(c.utf8); }),
                  "EConvertError: '" + c.utf8 + "' cannot be written in code page " + c.codePage);
        EXPECT_EQ(page.fromUtf8(c.utf8, '?'), c.substituted) << c.codePage << " " << c.utf8;
    }
}

TEST(CodePage, AnUnknownCodePageIsAClearError) {
    for (const char* name : {"NO-SUCH-CODEPAGE", ""}) {
        EXPECT_EQ(test::failureOf([&] { CodePage page(name); }),
                  std::string("Exception: Unknown code page \"") + name + "\"");
    }
}

TEST(Utf8, ReadsStrictly) {
    struct Case {
        std::string text;
        std::optional<char32_t> character;
        std::size_t next;
    };
    const Case cases[] = {
        {"a", U'a', 1},
        {"\xC3\xA9", U'\u00E9', 2},
        {"\xE2\x82\xAC", U'\u20AC', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xC0\xAF", std::nullopt, 1},          // overlong
        {"\xED\xA0\x80", std::nullopt, 1},      // surrogate
        {"\xF4\x90\x80\x80", std::nullopt, 1},  // beyond U+10FFFF
        {"\xE2\x82", std::nullopt, 1},          // cut off
        {"\x80", std::nullopt, 1},              // a stray continuation byte
    };
    for (const Case& c : cases) {
        std::size_t at = 0;
        EXPECT_EQ(nextUtf8(c.text, at), c.character) << c.text;
        EXPECT_EQ(at, c.next) << c.text;
        std::string back;
        if (c.character) {
            appendUtf8(*c.character, back);
            EXPECT_EQ(back, c.text);
        }
    }
}

}  // namespace
}  // namespace quorvel::engine

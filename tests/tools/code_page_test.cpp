#include "tools/code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/errors.h"
#include "tests/support/failure_of.h"

namespace quorvel::tools {
namespace {

struct Conversion {
    const char* codePage;
    std::string bytes;
    std::string utf8;
};

// Both ways: table bytes to UTF-8 and back.
TEST(CodePage, ConvertsBothWaysByTheSharedPolicy) {
    const Conversion cases[] = {
        {"CP1252", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        // An undefined byte reads as the character of its number and goes
        // back to the same byte.
        {"CP1252", "odd \x81\x8D\x8F\x90\x9D", "odd \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"CP1251", "\xC6\xF3\xEA", "\xD0\x96\xD1\x83\xD0\xBA"},
        {"UTF-8", "\xE6\xBC\xA2", "\xE6\xBC\xA2"},
    };
    for (const Conversion& c : cases) {
        CodePage page(c.codePage);
        EXPECT_EQ(page.toUtf8(c.bytes), c.utf8) << c.codePage;
        EXPECT_EQ(page.fromUtf8(c.utf8), c.bytes) << c.codePage;
    }
}

TEST(CodePage, EveryByteOfASingleByteCodePageSurvivesTheRoundTrip) {
    for (const char* name : {"CP1252", "CP1250", "CP437", "ISO-8859-1"}) {
        CodePage page(name);
        std::string all;
        for (int b = 0; b < 256; ++b) {
            all += static_cast<char>(b);
        }
        EXPECT_EQ(page.fromUtf8(page.toUtf8(all)), all) << name;
    }
}

TEST(CodePage, ABrokenSequenceOfAMultiByteCodePageReadsAsTheReplacementCharacter) {
    CodePage page("UTF-8");
    EXPECT_EQ(page.toUtf8("ab\xE6\xBC"), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(CodePage, RefusesWhatTheCodePageCannotHold) {
    struct Refusal {
        const char* codePage;
        std::string utf8;
    };
    const Refusal cases[] = {
        {"CP1252", "\xD0\x96uk"},      // a Cyrillic letter
        {"CP1252", "bad \xC3 UTF-8"},  // not UTF-8 at all
        {"CP1252", "\xED\xA0\x80"},    // a surrogate
        {"CP1251", "caf\xC3\xA9"},     // no é in CP1251
    };
    for (const Refusal& c : cases) {
        CodePage page(c.codePage);
        EXPECT_EQ(quorvel::test::failureOf([&] { page.fromUtf8(c.utf8); }),
                  "EConvertError: '" + c.utf8 + "' cannot be written in code page " + c.codePage);
    }
}

}  // namespace
}  // namespace quorvel::tools

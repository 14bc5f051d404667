/*
 * Checks how field text is put into JSON: strings are quoted and escaped, number text is rewritten
 * or refused. Bytes that are not UTF-8 are replaced and the string is still given, whereas
 * jsonNumber answers nullopt for text it cannot use.
 */
#include "tools/json_text.h"

#include <gtest/gtest.h>

namespace quorvel::tools {
namespace {

// C strings end at the first zero byte, so a case cannot hold one.
struct StringCase {
    const char* input;
    const char* json;
};

TEST(JsonString, EscapesWhatJsonRequiresAndKeepsUtf8) {
    const StringCase cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\temp", "\"C:\\\\temp\""},
        {"a\tb\nc\rd\be\ff", "\"a\\tb\\nc\\rd\\be\\ff\""},
        {"\x01\x1f", "\"\\u0001\\u001f\""},
        {"Caf\xC3\xA9 \xE2\x82\xAC", "\"Caf\xC3\xA9 \xE2\x82\xAC\""},
        {"\xF0\x9F\x90\x9B", "\"\xF0\x9F\x90\x9B\""},
        {"/ and \x7f stay", "\"/ and \x7f stay\""},
    };
    for (const StringCase& c : cases) {
        EXPECT_EQ(jsonString(c.input), c.json) << c.input;
    }
}

TEST(JsonString, ReplacesBytesThatAreNotUtf8) {
    const StringCase cases[] = {
        {"Caf\xE9", "\"Caf\\ufffd\""},                             // a lone 8-bit byte
        {"\xC3", "\"\\ufffd\""},                                   // cut sequence
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},                        // overlong "/"
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // surrogate
        {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // above U+10FFFF
    };
    for (const StringCase& c : cases) {
        // Each bad byte here gives its own replacement: the two bytes C0 AF give two, the four
        // bytes F4 90 80 80 give four.
        EXPECT_EQ(jsonString(c.input), c.json) << c.json;
        EXPECT_FALSE(isValidUtf8(c.input)) << c.json;
    }
    EXPECT_TRUE(isValidUtf8("Caf\xC3\xA9"));
}

TEST(JsonNumber, NormalisesFieldTextToJsonNumbers) {
    const StringCase cases[] = {
        {"   12", "12"},
        {"  -7", "-7"},
        {"149.50", "149.50"},
        {" -.5", "-0.5"},
        {"  .25", "0.25"},
        {"007", "7"},
        {"0", "0"},
        {" -0.00", "0.00"},
        {"+3", "3"},
        {"5.", "5"},
        {"9223372036854775807", "9223372036854775807"},
    };
    // JSON allows no leading zeros or bare decimal point, hence "007" to "7" and " -.5" to "-0.5".
    // Minus zero loses its sign but keeps its decimals. The 19-digit number must come back
    // exactly, which a detour through double would not give.
    for (const StringCase& c : cases) {
        EXPECT_EQ(jsonNumber(c.input), std::optional<std::string>(c.json)) << c.input;
    }
}

// "1e5" is refused although JSON itself would accept it.
TEST(JsonNumber, RefusesTextThatIsNoNumber) {
    for (const char* text : {"", "    ", "******", "1e5", "1.2.3", "-", ".", "12a", "1 2", "--1"}) {
        EXPECT_EQ(jsonNumber(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace quorvel::tools

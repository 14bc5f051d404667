// The text of the workbook and of DIF in their Windows code page: what the
// encoder writes must be exactly what the code page's own conversion writes,
// ASCII stretches copied or not, broken UTF-8 and unwritable characters
// included.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/code_page.h"
#include "export/code_page_text.h"
#include "export/document_encoder.h"

namespace quorvel::exports::test {
namespace {

TEST(DocumentEncoder, WritesTheCodePagesBytes) {
    struct Case {
        int codePage;
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {1252, "", ""},
        {1252, "plain ASCII, \"quoted\"\t;", "plain ASCII, \"quoted\"\t;"},
        {1252,
         "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
         "e",
         "Cr\xE8me br\xFBl\xE9"
         "e"},
        {1252, "\xE2\x82\xAC 5", "\x80 5"},
        {1252, "\xCE\xA9 ohm", "? ohm"},  // no omega in CP1252
        {1252, "cut \xC3", "cut ?"},      // a sequence cut off at the end
        {1252,
         "\xC3"
         "A",
         "?A"},                             // a lead byte before ASCII
        {1252, "\x80\xBF x", "?? x"},       // stray continuation bytes
        {1252, "\xF0\x9F\x98\x80!", "?!"},  // beyond the code page
        {1250,
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "\xA3\xF3"
         "d\x9F"},                              // Łódź
        {1250, "\xC4\x8D \xC3\xA8", "\xE8 ?"},  // č, and è that CP1250 lacks
    };
    for (const Case& c : cases) {
        DocumentEncoder encoder(c.codePage);
        EXPECT_EQ(encoder.encode(c.utf8), c.bytes) << c.utf8 << " in CP" << c.codePage;
        std::string appended = "kept ";
        encoder.append(c.utf8, appended);
        EXPECT_EQ(appended, "kept " + c.bytes);
    }
}

TEST(DocumentEncoder, AgreesWithTheCodePageOnMixedText) {
    // Texts drawn from ASCII, two- to four-byte characters and bytes that
    // are no UTF-8, in every order.
    const std::string pieces[] = {
        "a",    " ",    ";",    "\t",       "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
        "\xC3", "\x80", "\xFF", "\xE2\x82", "\xCE\xA9", "\xC5\x81"};
    std::mt19937 random(20240607);
    for (const int codePage : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        DocumentEncoder encoder(codePage);
        engine::CodePage reference("CP" + std::to_string(codePage));
        for (int round = 0; round < 500; ++round) {
            std::string text;
            for (int n = static_cast<int>(random() % 12); n > 0; --n) {
                text += pieces[random() % std::size(pieces)];
            }
            ASSERT_EQ(encoder.encode(text), reference.fromUtf8(text, kUnwritableCharacter))
                << "CP" << codePage << ": " << text;
        }
    }
}

}  // namespace
}  // namespace quorvel::exports::test

/*
 * Checks TextCodec in both directions, bytes to QString and back, against literal pairs, against
 * itself and against engine::CodePage. Single-byte code pages must lose no byte, undefined ones
 * included, while characters a code page lacks are replaced on encoding. Code pages with several
 * bytes per character and the error for an unknown name are covered as well, the latter caught as
 * text through failureOf.
 */
#include "store/text_codec.h"

#include "engine/code_page.h"
#include "engine/errors.h"
#include "tests/support/failure_of.h"

#include <gtest/gtest.h>

#include <optional>

namespace quorvel::store {
namespace {

TEST(TextCodec, Cp1252TurnsBytesIntoCharactersAndBack) {
    const TextCodec codec;
    EXPECT_EQ(codec.codePage(), "CP1252");
    const std::pair<QByteArray, QString> cases[] = {
        {"\xE9", QString::fromUtf8("é")},
        {"caf\xE9 \x80 \x96 \x9F", QString::fromUtf8("café € – Ÿ")},
        {"plain ascii", "plain ascii"},
        {"", ""},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(codec.decode(bytes), text) << bytes.toStdString();
        EXPECT_EQ(codec.encode(text), bytes) << text.toStdString();
    }
}

TEST(TextCodec, EveryByteSurvivesARoundTrip) {
    for (const char* codePage : {"CP1252", "CP1250", "CP1251", "ISO-8859-1", "CP437"}) {
        const TextCodec codec{QString(codePage)};
        QByteArray all;
        // An int counter, since an eight-bit one would wrap before reaching 256 and the loop would
        // not end.
        for (int b = 0; b < 256; ++b) {
            all.append(static_cast<char>(b));
        }
        EXPECT_EQ(codec.encode(codec.decode(all)), all) << codePage;
    }
}

// The program and the command-line tool read bytes by one policy: every byte
// as the shared tables say, an undefined one as the character of its number.
TEST(TextCodec, ReadsEveryByteAsTheSharedCodePagePolicySays) {
    for (const char* codePage : {"CP1252", "CP1251", "CP437"}) {
        const TextCodec codec{QString(codePage)};
        const engine::CodePage page(codePage);
        ASSERT_TRUE(page.singleByte()) << codePage;
        for (int b = 0; b < 256; ++b) {
            const QString text = codec.decode(QByteArray(1, static_cast<char>(b)));
            // ASSERT stops the test here, because text[0] below needs a character to read.
            ASSERT_EQ(text.size(), 1);
            EXPECT_EQ(static_cast<char32_t>(text[0].unicode()),
                      page.characterOf(static_cast<unsigned char>(b)))
                << codePage << " " << b;
        }
    }
    // CP1252 defines no character for 0x81, so the byte reads as U+0081.
    EXPECT_EQ(TextCodec().decode(QByteArray("\x81")), QString(QChar(0x81)));
    EXPECT_FALSE(engine::CodePage("UTF-8").singleByte());
}

TEST(TextCodec, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const TextCodec codec;
    // The emoji takes two UTF-16 units in a QString but gives one question mark, as the Chinese
    // character does.
    EXPECT_EQ(codec.encode(QString::fromUtf8("a漢b😀c")), "a?b?c");
}

TEST(TextCodec, CodePagesOfSeveralBytesPerCharacterWork) {
    const TextCodec utf8{QStringLiteral("UTF-8")};
    const QString text = QString::fromUtf8("Größe 漢字 😀");
    EXPECT_EQ(utf8.encode(text), text.toUtf8());
    EXPECT_EQ(utf8.decode(text.toUtf8()), text);
    // A field cut in the middle of a character: the broken tail is marked.
    EXPECT_EQ(utf8.decode(QByteArray("ab\xE6\xBC")), QString("ab") + QChar(0xFFFD));

    const TextCodec japanese{QStringLiteral("CP932")};
    // Only the round trip is compared here, so the CP932 bytes themselves are not checked.
    EXPECT_EQ(japanese.decode(japanese.encode(QString::fromUtf8("漢字abc"))),
              QString::fromUtf8("漢字abc"));
    EXPECT_EQ(japanese.encode(QString::fromUtf8("é")), "?");
}

TEST(TextCodec, AnUnknownCodePageIsAClearError) {
    const std::string failure =
        quorvel::test::failureOf([] { TextCodec codec{QStringLiteral("NO-SUCH-PAGE")}; });
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(failure.rfind("Exception: ", 0), 0u) << failure;
    EXPECT_NE(failure.find("NO-SUCH-PAGE"), std::string::npos) << failure;
    EXPECT_EQ(quorvel::test::failureOf([] { TextCodec codec{QString()}; }).rfind("Exception: ", 0),
              0u);
}

}  // namespace
}  // namespace quorvel::store

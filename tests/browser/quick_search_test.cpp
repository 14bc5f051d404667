// Finding the words of a quick search in a record: within one searched field,
// letter case and accents aside, in the table's code page.

#include "browser/quick_search.h"
#include "browser/text_folding.h"
#include "store/text_codec.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>

namespace quorvel::browser {
namespace {

// A record of three fields: A (text, 10 bytes at 1), a date (8 bytes at 11,
// not searched) and B (text, 150 bytes at 19): long enough for the scan's
// widest chunks and for a last chunk over bytes looked at already.
constexpr FieldSpan kFieldA{1, 10};
constexpr FieldSpan kDate{11, 8};
constexpr FieldSpan kFieldB{19, 150};
constexpr std::uint32_t kRecordLength = 169;

struct Case {
    const char* name;
    const char* codePage;
    const char* fieldA;  // UTF-8
    const char* date;
    const char* fieldB;
    const char* typed;
    bool found;
    // Blanks before field B's text, which move it along the chunks.
    std::uint32_t indentB = 0;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A case and the widest chunk the scan may compare, in bytes.
using CaseAtWidth = std::tuple<Case, int>;

std::string recordOf(const Case& c, const store::TextCodec& codec) {
    std::string record(kRecordLength, ' ');
    const auto put = [&](FieldSpan span, const char* utf8) {
        const QByteArray bytes = codec.encode(QString::fromUtf8(utf8));
        std::memcpy(record.data() + span.offset, bytes.constData(),
                    std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), span.width));
    };
    put(kFieldA, c.fieldA);
    put(kDate, c.date);
    put({kFieldB.offset + c.indentB, kFieldB.width - c.indentB}, c.fieldB);
    return record;
}

class WordsInRecord : public ::testing::TestWithParam<CaseAtWidth> {
  protected:
    void TearDown() override { limitSearchVectorBytes(64); }
};

TEST_P(WordsInRecord, AreFoundWithinOneSearchedField) {
    const auto& [c, width] = GetParam();
    limitSearchVectorBytes(width);
    const store::TextCodec codec{QString::fromLatin1(c.codePage)};
    const TextFolding folding = textFoldingFor(codec);
    const SearchWords words(foldedWords(QString::fromUtf8(c.typed), folding), folding);
    const SearchedFields fields({kFieldA, kFieldB}, kRecordLength);
    const std::string record = recordOf(c, codec);
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
    EXPECT_EQ(words.occurringIn(bytes, fields, words.all()) == words.all(), c.found);
}

const Case kCases[] = {
    Case{"same letters", "CP1252", "Crash", "", "", "Crash", true},
    Case{"typed in capitals", "CP1252", "crash", "", "", "CRASH", true},
    Case{"record in capitals", "CP1252", "", "", "PROGRAM CRASH", "crash", true},
    Case{"inside a word", "CP1252", "", "", "Crashes on save", "ash", true},
    Case{"accents in the record", "CP1252", "", "", "Crème brûlée", "creme brulee", true},
    Case{"accents typed", "CP1252", "Creme", "", "", "CRÈME", true},
    Case{"cedilla and capital", "CP1252", "", "", "FAÇADE", "facade", true},
    Case{"words in two fields", "CP1252", "Login", "", "fails on save", "login save", true},
    Case{"words in any order", "CP1252", "Login", "", "fails on save", "save LOGIN", true},
    Case{"one word missing", "CP1252", "Login", "", "fails on save", "login print", false},
    Case{"no word there", "CP1252", "Login", "", "fails", "printer", false},
    Case{"across two fields", "CP1252", "abcdefghij", "", "klm", "jk", false},
    Case{"across the end of a field", "CP1252", "abcdefghij", "", "", "ijk", false},
    Case{"in a field not searched", "CP1252", "", "20240101", "", "2024", false},
    Case{"at the end of the last field", "CP1252", "", "", "123456789012345678901234567xyz", "XYZ",
         true, 120},
    Case{"longer than any field", "CP1252", "", "", "short", "abcdefghijklmnopqrstuvwxyzabcdefghij",
         false},
    Case{"a word given twice", "CP1252", "Crash", "", "", "crash CRASH", true},
    Case{"blanks and tabs between words", "CP1252", "Login", "", "save", "  login\tsave  ", true},
    Case{"Cyrillic", "CP1251", "Ошибка", "", "", "ошибка", true},
    Case{"Greek with accents", "CP1253", "", "", "Άλφα ΒΉΤΑ", "αλφα βητα", true},
    Case{"several bytes a character", "UTF-8", "", "", "Crème brûlée", "CREME BRÛLÉE", true},
    Case{"several bytes a character, missing", "UTF-8", "", "", "Crème", "crumble", false},
    Case{"at the start of a long field", "CP1252", "", "", "crash", "crash", true, 0},
    Case{"across the first chunk's end", "CP1252", "", "", "crash", "crash", true, 13},
    Case{"across the second chunk's end", "CP1252", "", "", "crash", "crash", true, 43},
    Case{"in the last chunk", "CP1252", "", "", "crash", "crash", true, 120},
    Case{"at the end of a long field", "CP1252", "", "", "crash", "crash", true, 145},
    Case{"cut off by a long field's end", "CP1252", "", "", "crash", "crash", false, 146},
    Case{"many accented forms", "CP1252", "", "", "ÉTÉ À L'ÎLE", "ete a l'ile", true, 70},
};

INSTANTIATE_TEST_SUITE_P(QuickSearch, WordsInRecord,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(16, 32, 64)),
                         [](const ::testing::TestParamInfo<CaseAtWidth>& info) {
                             std::string name = std::get<0>(info.param).name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name + "_" + std::to_string(std::get<1>(info.param)) + "_bytes";
                         });

TEST(QuickSearchWords, AreSplitAtWhiteSpaceAndFoldedOnce) {
    const store::TextCodec codec;
    const TextFolding folding = textFoldingFor(codec);
    EXPECT_EQ(foldedWords(QStringLiteral("  Crème\tBRÛLÉE \n x "), folding),
              (std::vector<std::string>{"creme", "brulee", "x"}));
    EXPECT_TRUE(foldedWords(QStringLiteral(" \t "), folding).empty());
    const SearchWords words(foldedWords(QStringLiteral("a A b"), folding), folding);
    EXPECT_EQ(words.size(), 2u);
    EXPECT_EQ(words.all(), 0b11u);
}

}  // namespace
}  // namespace quorvel::browser

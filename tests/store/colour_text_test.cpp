/*
 * These tests check the conversions between colour text, stored 32-bit values and Qt colours.
 * Plain colours keep red in the lowest byte, then green, then blue, while values with the top bit
 * set stand for desktop colours that are looked up in a palette. Parsing accepts more spellings
 * than writing produces, so several texts can share one stored value.
 */
#include "store/colour_text.h"

#include "engine/errors.h"
#include "tests/support/failure_of.h"

#include <gtest/gtest.h>

using quorvel::test::failureOf;

namespace quorvel::store {
namespace {

TEST(ColourText, NamesAndNumbersTurnIntoStoredValues) {
    // Names match in any case, and numbers may be decimal or hexadecimal with `$` or `0x`. A
    // negative number wraps to 32 bits, so -1 becomes 0xFFFFFFFF.
    const std::pair<const char*, ColourValue> cases[] = {
        {"clRed", 0x0000FF},
        {"CLRED", 0x0000FF},
        {"clsilver", 0xC0C0C0},
        {"clNavy", 0x800000},
        {"clWhite", 0xFFFFFF},
        {"clBlack", 0x000000},
        {"clScrollBar", 0x80000000},
        {"clbtnface", 0x8000000F},
        {"clInfoBk", 0x80000018},
        {"cl3DDkShadow", 0x80000015},
        {"clNone", 0x1FFFFFFF},
        {"$000080FF", 0x0080FF},
        {"$00ff00ff", 0xFF00FF},
        {"0x10", 0x10},
        {"255", 0xFF},
        {"-1", 0xFFFFFFFF},
        {"$80000005", 0x80000005},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(colourFromText(text), value) << text;
    }
}

TEST(ColourText, ATextThatIsNeitherNameNorNumberFailsWithTheIntegerMessage) {
    // Prefixes without valid digits fail as well, and the message quotes the input unchanged, even
    // when it is empty.
    for (const char* text : {"clPink", "", "red", "$GG", "0x"}) {
        EXPECT_EQ(failureOf([&] { colourFromText(text); }),
                  std::string("EConvertError: '") + text + "' is not a valid integer value");
    }
}

TEST(ColourText, StoredTextIsTheNameOrDollarAndEightUpperCaseDigits) {
    // Desktop colours and `kNoColour` are written as digits even though parsing knows names for
    // them: `clbtnface` reads as 0x8000000F, which is written as `$8000000F`.
    const std::pair<ColourValue, const char*> cases[] = {
        {0x0000FF, "clRed"},       {0x0080FF, "$000080FF"},  {0xC0C0C0, "clSilver"},
        {0xFFFF00, "clAqua"},      {0x000000, "clBlack"},    {0x123456, "$00123456"},
        {0x8000000F, "$8000000F"}, {kNoColour, "$1FFFFFFF"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(textFromColour(value), text);
    }
}

TEST(ColourText, PickedColoursAreStoredByTheirRedGreenAndBlue) {
    EXPECT_EQ(textFromColour(valueFromQColor(QColor(255, 0, 0))), "clRed");
    // Red 255 fills the low byte and green 128 the next, giving 0x0080FF.
    EXPECT_EQ(textFromColour(valueFromQColor(QColor(255, 128, 0))), "$000080FF");
    EXPECT_EQ(textFromColour(valueFromQColor(QColor(0, 0, 128))), "clNavy");
    EXPECT_EQ(valueFromQColor(QColor()), kNoColour);
    // Every name turns back into the same text.
    for (const char* name :
         {"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy", "clPurple", "clTeal", "clGray",
          "clSilver", "clRed", "clLime", "clYellow", "clBlue", "clFuchsia", "clAqua", "clWhite"}) {
        EXPECT_EQ(textFromColour(colourFromText(QString(name).toLower())), name);
    }
}

TEST(ColourText, StoredValuesShowAsDesktopColours) {
    // Each role gets its own distinct colour, so a lookup that picks the wrong role fails.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Base, QColor(7, 8, 9));

    EXPECT_EQ(qColorFromValue(0x0080FF, palette), QColor(255, 128, 0));
    EXPECT_EQ(qColorFromValue(colourFromText("clNavy"), palette), QColor(0, 0, 128));
    EXPECT_EQ(qColorFromValue(colourFromText("clBtnFace"), palette), QColor(1, 2, 3));
    EXPECT_EQ(qColorFromValue(colourFromText("clInfoBk"), palette), QColor(4, 5, 6));
    EXPECT_EQ(qColorFromValue(colourFromText("clWindow"), palette), QColor(7, 8, 9));
    EXPECT_FALSE(qColorFromValue(kNoColour, palette).isValid());
    EXPECT_FALSE(qColorFromValue(0x80000019, palette).isValid()) << "no such desktop role";
}

TEST(ColourText, GreyLevelIsTheRoundedMeanAndDecidesTheTextColour) {
    // Blue 128 alone gives 128 / 3 = 42.67, so 43 shows rounding where truncation would give 42.
    // Likewise 481 / 3 = 160.33 gives 160 and 482 / 3 = 160.67 gives 161.
    const std::pair<QColor, int> cases[] = {
        {QColor(0, 0, 128), 43},      {QColor(255, 255, 0), 170},   {QColor(192, 192, 192), 192},
        {QColor(160, 160, 161), 160}, {QColor(161, 161, 161), 161}, {QColor(255, 0, 0), 85},
        {QColor(160, 161, 161), 161}, {QColor(0, 0, 0), 0},         {QColor(255, 255, 255), 255},
    };
    for (const auto& [colour, level] : cases) {
        EXPECT_EQ(greyLevel(colour), level) << colour.name().toStdString();
    }
}

}  // namespace
}  // namespace quorvel::store

#include "store/plain_tool_tip.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace quorvel::store {
namespace {

struct ToolTipCase {
    const char* name;
    const char* text;
    const char* toolTip;  // what plainToolTip makes of it
};

class PlainToolTipTest : public ::testing::TestWithParam<ToolTipCase> {};

TEST_P(PlainToolTipTest, ShowsTheTextAsWrittenAndGivesItBack) {
    const QString text = QString::fromUtf8(GetParam().text);
    const QString tip = plainToolTip(text);
    EXPECT_EQ(tip.toStdString(), GetParam().toolTip);
    EXPECT_EQ(textOfPlainToolTip(tip), text);
    // Qt renders the tip as rich text exactly when the wrapped form is used,
    // and then only the escaped characters remain.
    EXPECT_EQ(Qt::mightBeRichText(tip), tip != text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlainToolTipTest,
    ::testing::Values(
        ToolTipCase{"empty", "", ""},
        ToolTipCase{"plain_words", "Opens a database", "Opens a database"},
        ToolTipCase{"comparison_without_a_tag", "a<3 & b>2", "a<3 & b>2"},
        ToolTipCase{"entity_that_qt_would_decode", "1 &lt; 2",
                    "<p style='white-space:pre'>1 &amp;lt; 2</p>"},
        ToolTipCase{"image", "<img src=/dev/zero>",
                    "<p style='white-space:pre'>&lt;img src=/dev/zero&gt;</p>"},
        ToolTipCase{"bold_after_blanks", "  <b>x</b>",
                    "<p style='white-space:pre'>  &lt;b&gt;x&lt;/b&gt;</p>"},
        ToolTipCase{"entity_and_quotes", "<i>\"&lt;\"</i>",
                    "<p style='white-space:pre'>&lt;i&gt;&quot;&amp;lt;&quot;&lt;/i&gt;</p>"},
        ToolTipCase{"escaped_text_that_looks_like_the_wrapping",
                    "<p style='white-space:pre'>&lt;</p>",
                    "<p style='white-space:pre'>&lt;p style='white-space:pre'&gt;&amp;lt;&lt;/"
                    "p&gt;</p>"},
        ToolTipCase{"two_lines", "<u>one</u>\ntwo",
                    "<p style='white-space:pre'>&lt;u&gt;one&lt;/u&gt;\ntwo</p>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlainToolTip, AToolTipItDidNotMakeIsGivenBackAsItIs) {
    for (const char* tip : {"<b>bold</b>", "<p style='white-space:pre'>", "plain"}) {
        EXPECT_EQ(textOfPlainToolTip(QString::fromUtf8(tip)), QString::fromUtf8(tip));
    }
}

}  // namespace
}  // namespace quorvel::store

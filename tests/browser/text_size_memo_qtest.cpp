// A list sized to its contents through the remembering delegate gets the
// column widths the plain delegate gives, with texts repeated and distinct,
// long and short, empty ones among them; and once the sizing ends it
// remembers nothing, so a larger font sizes anew.

#include "browser/text_size_memo.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <optional>

using namespace quorvel;

class TextSizeMemoTest : public QObject {
    Q_OBJECT

  private slots:
    void columnsTakeThePlainDelegatesWidths_data();
    void columnsTakeThePlainDelegatesWidths();
    void nothingIsRememberedAfterTheSizing();

  private:
    static std::unique_ptr<QTreeWidget> filledList(int rows, bool remembering);
    static void sizeColumns(QTreeWidget& list);
};

std::unique_ptr<QTreeWidget> TextSizeMemoTest::filledList(int rows, bool remembering) {
    auto list = std::make_unique<QTreeWidget>();
    list->setColumnCount(4);
    list->setRootIsDecorated(false);
    if (remembering) {
        list->setItemDelegate(new browser::TextSizeMemo(list.get()));
    }
    QList<QTreeWidgetItem*> items;
    for (int row = 0; row < rows; ++row) {
        auto* item = new QTreeWidgetItem;
        // Distinct, a few repeated, one long now and then, and empty ones.
        item->setText(0, QStringLiteral("M%1").arg(row * 7919 % 100003));
        // Some without a text, some with an empty one.
        if (row % 5 != 0) {
            item->setText(1, row % 3 == 0 ? QStringLiteral("") : QStringLiteral("S%1").arg(row));
        }
        item->setText(2, QStringList{QStringLiteral("Editor"), QStringLiteral("Viewer"),
                                     QStringLiteral("Installer")}[row % 3]);
        item->setText(3, row % 97 == 0
                             ? QStringLiteral("A much longer text than the others, %1").arg(row)
                             : QStringLiteral("Open"));
        items.append(item);
    }
    list->addTopLevelItems(items);
    return list;
}

void TextSizeMemoTest::sizeColumns(QTreeWidget& list) {
    auto* memo = dynamic_cast<browser::TextSizeMemo*>(list.itemDelegate());
    std::optional<browser::TextSizeMemo::Sizing> sizing;
    if (memo != nullptr) {
        sizing.emplace(*memo);
    }
    for (int column = 0; column < list.columnCount(); ++column) {
        list.resizeColumnToContents(column);
    }
}

void TextSizeMemoTest::columnsTakeThePlainDelegatesWidths_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("one row") << 1;
    QTest::newRow("a few rows") << 40;
    QTest::newRow("more rows than a sizing looks at") << 2500;
}

void TextSizeMemoTest::columnsTakeThePlainDelegatesWidths() {
    QFETCH(int, rows);
    const std::unique_ptr<QTreeWidget> plain = filledList(rows, false);
    const std::unique_ptr<QTreeWidget> remembering = filledList(rows, true);
    sizeColumns(*plain);
    sizeColumns(*remembering);
    for (int column = 0; column < plain->columnCount(); ++column) {
        QVERIFY(plain->columnWidth(column) > 0);
        QCOMPARE(remembering->columnWidth(column), plain->columnWidth(column));
    }
}

void TextSizeMemoTest::nothingIsRememberedAfterTheSizing() {
    const std::unique_ptr<QTreeWidget> plain = filledList(40, false);
    const std::unique_ptr<QTreeWidget> remembering = filledList(40, true);
    sizeColumns(*remembering);
    const int before = remembering->columnWidth(3);
    QFont larger = remembering->font();
    larger.setPixelSize(3 * QFontInfo(larger).pixelSize());
    plain->setFont(larger);
    remembering->setFont(larger);
    sizeColumns(*plain);
    sizeColumns(*remembering);
    QVERIFY(remembering->columnWidth(3) > before);
    QCOMPARE(remembering->columnWidth(3), plain->columnWidth(3));
}

QTEST_MAIN(TextSizeMemoTest)
#include "text_size_memo_qtest.moc"

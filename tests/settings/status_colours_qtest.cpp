#include "settings/colour_column_delegate.h"
#include "settings/tsettingfrm.h"
#include "store/settings_file.h"
#include "tests/settings/settings_dialog_test.h"
#include "tests/settings/status_tables_fixture.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/tlangcore.h"
#include "translation/tlangmanager.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quorvel;
using settings::ColourColumnDelegate;
using settings::testing::Status;

namespace {

constexpr int kColourColumn = store::status_table::COLOR;

// The delegate's look of a cell, which the grid paints from.
class LookProbe : public ColourColumnDelegate {
  public:
    LookProbe() : ColourColumnDelegate({}) {}
    using ColourColumnDelegate::initStyleOption;
};

// How many pixels of the grabbed cell have exactly the colour.
int pixelsOf(const QImage& shot, const QRect& cell, const QColor& colour) {
    int count = 0;
    const QRect inside = cell.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += shot.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

QString refusalFor(const QString& text) {
    return "\"" + text +
           "\" is not a colour. Use a colour name such as clRed, or $ and eight hexadecimal "
           "digits such as $000000FF.";
}

}  // namespace

// The colour column of the settings dialog's status grid: swatches beside the
// colour texts, and an editor that refuses a text that is no colour.
class StatusColoursTest : public settings::testing::SettingsDialogTest {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void refusalNamesTheAcceptedForms_data();
    void refusalNamesTheAcceptedForms();
    void eachRowShowsItsColourAsASwatch();
    void aTextThatIsNoColourIsRefusedWhereItIsTyped_data();
    void aTextThatIsNoColourIsRefusedWhereItIsTyped();
    void aColourTextIsTaken_data();
    void aColourTextIsTaken();

  private:
    QLineEdit* typeIntoColourCell(int row, const QString& text);
    QStringList notices() const;
};

void StatusColoursTest::init() {
    makeFolder();
    openDialog();
}

void StatusColoursTest::cleanup() {
    closeAll();
}

QLineEdit* StatusColoursTest::typeIntoColourCell(int row, const QString& text) {
    QTableView& grid = *dialog_->statusgrid;
    const QModelIndex cell = grid.model()->index(row, kColourColumn);
    grid.setFocus();
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
    if (editor == nullptr) {
        return nullptr;
    }
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
}

QStringList StatusColoursTest::notices() const {
    QStringList texts;
    for (const widgets::DesktopCall& call : services_->callsNamed("showInformation")) {
        texts << call.arguments.last();
    }
    return texts;
}

void StatusColoursTest::refusalNamesTheAcceptedForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("colour name") << "clRed" << false;
    QTest::newRow("colour name in another case") << "CLNAVY" << false;
    QTest::newRow("desktop colour") << "clBtnFace" << false;
    QTest::newRow("no colour") << "clNone" << false;
    QTest::newRow("hexadecimal") << "$000000FF" << false;
    QTest::newRow("decimal") << "255" << false;
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("blanks") << "  " << false;
    QTest::newRow("a word") << "pinkish" << true;
    QTest::newRow("a dollar alone") << "$" << true;
    QTest::newRow("a hexadecimal digit too far") << "$00GG00FF" << true;
}

void StatusColoursTest::refusalNamesTheAcceptedForms() {
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QCOMPARE(ColourColumnDelegate::refusalOf(text), refused ? refusalFor(text) : QString());
}

void StatusColoursTest::eachRowShowsItsColourAsASwatch() {
    const std::vector<Status> statuses{{"New", "clRed"},      {"Open", "$00FFE0B0"},
                                       {"Waiting", "clNavy"}, {"Closed", ""},
                                       {"Odd", "pinkish"},    {"Gone", "clNone"}};
    const QList<QColor> swatches{
        QColor(255, 0, 0), QColor(176, 224, 255), QColor(0, 0, 128), QColor(), QColor(), QColor()};
    settings::testing::writeStatusTable(path("status.dbf"), statuses);
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    QTableView& grid = *dialog_->statusgrid;
    QCOMPARE(grid.model()->rowCount(), int(statuses.size()));
    QVERIFY(qobject_cast<ColourColumnDelegate*>(grid.itemDelegateForColumn(kColourColumn)));

    const QImage shot = grid.viewport()->grab().toImage();
    LookProbe probe;
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        const QModelIndex cell = grid.model()->index(row, kColourColumn);
        const QColor expected = swatches.at(row);
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        option.decorationSize = QSize(16, 16);
        probe.initStyleOption(&option, cell);
        // The text stays beside its swatch.
        QCOMPARE(option.text, QString::fromStdString(statuses.at(row).second));
        QCOMPARE(option.features.testFlag(QStyleOptionViewItem::HasDecoration), expected.isValid());
        if (!expected.isValid()) {
            continue;
        }
        const QImage icon = option.icon.pixmap(option.decorationSize).toImage();
        QCOMPARE(icon.pixelColor(icon.width() / 2, icon.height() / 2), expected);
        // And the grid paints it: a swatch's worth of its colour in the cell,
        // none in the name's cell beside it.
        const qreal scale = shot.devicePixelRatio();
        const auto scaled = [scale](const QRect& rect) {
            return QRect((QRectF(rect).topLeft() * scale).toPoint(),
                         (QSizeF(rect.size()) * scale).toSize());
        };
        QVERIFY2(pixelsOf(shot, scaled(grid.visualRect(cell)), expected) >= 100,
                 qPrintable(QStringLiteral("row %1").arg(row)));
        QCOMPARE(pixelsOf(shot, scaled(grid.visualRect(grid.model()->index(row, 0))), expected), 0);
    }
}

void StatusColoursTest::aTextThatIsNoColourIsRefusedWhereItIsTyped_data() {
    QTest::addColumn<QString>("leaving");  // how the user means to leave the cell
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Tab") << "Tab";
    QTest::newRow("OK") << "OK";
    QTest::newRow("another cell") << "another cell";
    QTest::newRow("another control, then OK") << "focus out";
}

void StatusColoursTest::aTextThatIsNoColourIsRefusedWhereItIsTyped() {
    QFETCH(QString, leaving);
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", "clRed"}, {"Open", ""}});
    settings_->writeString("Colors", "New", "clRed");
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    QApplication::setActiveWindow(dialog_.get());
    QTableView& grid = *dialog_->statusgrid;
    QLineEdit* editor = typeIntoColourCell(0, "pinkish");
    QVERIFY(editor);

    if (leaving == "Enter") {
        QTest::keyClick(editor, Qt::Key_Return);
    } else if (leaving == "Tab") {
        QTest::keyClick(editor, Qt::Key_Tab);
    } else if (leaving == "OK") {
        dialog_->okbtn->click();
    } else if (leaving == "another cell") {
        grid.setCurrentIndex(grid.model()->index(1, 0));
        QCoreApplication::processEvents();
    } else {
        dialog_->idflag->setFocus();
        QCoreApplication::processEvents();
        // The box stays as the user left it.
        QCOMPARE(grid.indexWidget(grid.model()->index(0, kColourColumn)), editor);
        QCOMPARE(editor->text(), QString("pinkish"));
        QVERIFY(notices().isEmpty());
        dialog_->okbtn->click();
    }
    QCOMPARE(notices(), QStringList{refusalFor("pinkish")});
    QVERIFY(dialog_->isVisible());
    QCOMPARE(dialog_->statusdb.State(), engine::TDataSetState::dsBrowse);
    QCOMPARE(grid.model()->index(0, kColourColumn).data().toString(), QString("clRed"));
    if (leaving != "another cell") {
        // The box stays open with the text, to be mended.
        QCOMPARE(grid.indexWidget(grid.model()->index(0, kColourColumn)), editor);
        QCOMPARE(editor->text(), QString("pinkish"));
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    dialog_->okbtn->click();
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(notices().size(), 1);
    QCOMPARE(settings::testing::readStatusTable(path("status.dbf")),
             (std::vector<Status>{{"New", "clRed"}, {"Open", ""}}));
    QCOMPARE(settings_->readString("Colors", "New", "<absent>"), QString("clRed"));
    QFile file(path("Quorvel.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("pinkish"));
}

void StatusColoursTest::aColourTextIsTaken_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("colors");  // what [Colors] holds for the status then
    QTest::newRow("colour name") << "clYellow"
                                 << "clYellow";
    QTest::newRow("hexadecimal") << "$0000FF00"
                                 << "$0000FF00";
    QTest::newRow("nothing") << ""
                             << "<absent>";
}

void StatusColoursTest::aColourTextIsTaken() {
    QFETCH(QString, typed);
    QFETCH(QString, colors);
    settings::testing::writeStatusTable(path("status.dbf"), {{"New", "clRed"}, {"Open", ""}});
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    QApplication::setActiveWindow(dialog_.get());
    QLineEdit* editor = typeIntoColourCell(0, typed);
    QVERIFY(editor);
    if (typed.isEmpty()) {
        editor->clear();
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(notices().isEmpty());
    QCOMPARE(dialog_->statusgrid->model()->index(0, kColourColumn).data().toString(), typed);
    dialog_->okbtn->click();
    QVERIFY(!dialog_->isVisible());
    QVERIFY(notices().isEmpty());
    QCOMPARE(settings::testing::readStatusTable(path("status.dbf")),
             (std::vector<Status>{{"New", typed.toStdString()}, {"Open", ""}}));
    QCOMPARE(settings_->readString("Colors", "New", "<absent>"), colors);
}

QTEST_MAIN(StatusColoursTest)
#include "status_colours_qtest.moc"

#include "links/tsetdbgriddialog.h"
#include "tests/support/recording_desktop_services.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace quorvel;
using links::ColumnAlignment;
using links::ColumnLayout;
using links::ColumnSetting;

namespace {

// Layouts hold widths in pixels while the dialog's spin box counts characters. The default of 70
// is a whole multiple of 7, so it shows as exactly 10.
constexpr int kCharacterWidth = 7;
constexpr int kDefaultWidth = 70;

// A grid that shows SUBJECT (130 pixels wide, titled "Subject") and STATUS,
// of a table that also has ISSUEID and PRODUCT.
TSetDBGridDialog::Grid grid() {
    ColumnSetting subject = links::defaultColumnSetting("SUBJECT");
    subject.titleCaption = "Subject";
    subject.width = 130;
    ColumnSetting status = links::defaultColumnSetting("STATUS");
    // Zero means the column has no width of its own. layout() gives such a column the default
    // width, so tests that expect STATUS back unedited have to replace the 0 with 70.
    status.width = 0;
    TSetDBGridDialog::Grid g;
    g.shown = {subject, status};
    g.otherFields = {"ISSUEID", "PRODUCT"};
    g.characterWidth = kCharacterWidth;
    g.defaultWidth = kDefaultWidth;
    return g;
}

// Looks the row up anew at each call, because rows move in the ordering test. Changing the current
// row is what loads the field's settings into the edit controls.
void select(TSetDBGridDialog& dialog, const QString& field) {
    dialog.lv_fields->setCurrentRow(dialog.listedFields().indexOf(field));
}

// The field has to be listed: for an unknown name indexOf gives -1, item(-1) is null and the call
// would crash.
void tick(TSetDBGridDialog& dialog, const QString& field, bool ticked) {
    dialog.lv_fields->item(dialog.listedFields().indexOf(field))
        ->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

class SetDBGridDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void listsTheGridsColumnsTickedThenTheOtherFields();
    void contextMenuTicksAllNoneOrTheOthers();
    void okNeedsATickedField();
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once for
    // each row added here.
    void orderFollowsTheList_data();
    void orderFollowsTheList();
    void settingsOfTheSelectedField();
    void cancelledDialogsChangeNothing();
    void applyToAllGivesEverythingButTheCaption();
    void defaultLookKeepsCaptionAndWidth();
    void everyInputIsNamedForScreenReaders();
};

void SetDBGridDialogTest::listsTheGridsColumnsTickedThenTheOtherFields() {
    widgets::RecordingDesktopServices services;
    TSetDBGridDialog dialog(services);
    dialog.setGrid(grid());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Grid setup"));
    QCOMPARE(dialog.listedFields(), QStringList({"SUBJECT", "STATUS", "ISSUEID", "PRODUCT"}));
    QCOMPARE(dialog.tickedFields(), QStringList({"SUBJECT", "STATUS"}));
    // Nothing edited: the grid's own columns come back, the default width
    // made explicit.
    ColumnLayout expected = grid().shown;
    expected[1].width = kDefaultWidth;
    QCOMPARE(dialog.layout(), expected);
    QCOMPARE(dialog.lv_fields->currentRow(), 0);
    QCOMPARE(dialog.ed_caption->text(), QStringLiteral("Subject"));
    QCOMPARE(dialog.se_width->value(), 19);  // 130 / 7, rounded
}

void SetDBGridDialogTest::contextMenuTicksAllNoneOrTheOthers() {
    widgets::RecordingDesktopServices services;
    TSetDBGridDialog dialog(services);
    dialog.setGrid(grid());
    QCOMPARE(dialog.SelectAll1->text(), QStringLiteral("Select &All"));
    QCOMPARE(dialog.UnselectAll1->text(), QStringLiteral("&Unselect all"));
    QCOMPARE(dialog.InvertSelection1->text(), QStringLiteral("Invert selection"));
    dialog.InvertSelection1->trigger();
    QCOMPARE(dialog.tickedFields(), QStringList({"ISSUEID", "PRODUCT"}));
    dialog.SelectAll1->trigger();
    QCOMPARE(dialog.tickedFields(), dialog.listedFields());
    dialog.UnselectAll1->trigger();
    QCOMPARE(dialog.tickedFields(), QStringList());
}

void SetDBGridDialogTest::okNeedsATickedField() {
    widgets::RecordingDesktopServices services;
    TSetDBGridDialog dialog(services);
    dialog.setGrid(grid());
    QCOMPARE(dialog.btn_ok->text(), QStringLiteral("&OK"));
    QCOMPARE(dialog.btn_cancel->text(), QStringLiteral("&Cancel"));
    QVERIFY(dialog.btn_ok->isEnabled());
    dialog.UnselectAll1->trigger();
    QVERIFY(!dialog.btn_ok->isEnabled());
    tick(dialog, "PRODUCT", true);
    QVERIFY(dialog.btn_ok->isEnabled());
    tick(dialog, "PRODUCT", false);
    QVERIFY(!dialog.btn_ok->isEnabled());
}

void SetDBGridDialogTest::orderFollowsTheList_data() {
    QTest::addColumn<bool>("byDragging");
    QTest::newRow("dragged") << true;
    QTest::newRow("move buttons") << false;
}

void SetDBGridDialogTest::orderFollowsTheList() {
    QFETCH(bool, byDragging);
    widgets::RecordingDesktopServices services;
    TSetDBGridDialog dialog(services);
    dialog.setGrid(grid());
    tick(dialog, "PRODUCT", true);
    // PRODUCT to the top, STATUS one down.
    if (byDragging) {
        // What a drop in the list does to its rows.
        QVERIFY(dialog.lv_fields->model()->moveRow({}, 3, {}, 0));
        QVERIFY(dialog.lv_fields->model()->moveRow({}, 2, {}, 4));
    } else {
        select(dialog, "PRODUCT");
        for (int i = 0; i < 3; ++i) {
            dialog.btn_up->click();
        }
        QVERIFY(!dialog.btn_up->isEnabled());
        select(dialog, "STATUS");
        dialog.btn_down->click();
    }
    QCOMPARE(dialog.listedFields(), QStringList({"PRODUCT", "SUBJECT", "ISSUEID", "STATUS"}));
    QCOMPARE(dialog.tickedFields(), QStringList({"PRODUCT", "SUBJECT", "STATUS"}));
    QCOMPARE(dialog.layout().first().titleCaption, QStringLiteral("PRODUCT"));
    QCOMPARE(dialog.layout().at(1).titleCaption, QStringLiteral("Subject"));
}

void SetDBGridDialogTest::settingsOfTheSelectedField() {
    widgets::RecordingDesktopServices services;
    TSetDBGridDialog dialog(services);
    dialog.setGrid(grid());
    select(dialog, "STATUS");
    QCOMPARE(dialog.se_width->value(), 10);  // the default width, 70 / 7
    dialog.ed_caption->clear();
    QTest::keyClicks(dialog.ed_caption, "State");
    dialog.cb_titlealign->setCurrentIndex(2);
    emit dialog.cb_titlealign->activated(2);
    dialog.cb_cellalign->setCurrentIndex(1);
    emit dialog.cb_cellalign->activated(1);
    services.queueColour(QColor(51, 102, 153));
    dialog.btn_titlecolor->click();
    services.queueColour(QColor(255, 255, 207));
    dialog.btn_cellcolor->click();
    services.queueColour(QColor(255, 255, 255));
    dialog.btn_titlefontcolor->click();
    services.queueColour(QColor(0, 0, 128));
    dialog.btn_cellfontcolor->click();
    QFont font("DejaVu Serif");
    font.setPointSizeF(11);
    font.setBold(true);
    font.setItalic(true);
    services.queueFont(font);
    dialog.btn_cellfont->click();
    dialog.se_width->setValue(20);

    ColumnSetting expected = links::defaultColumnSetting("STATUS");
    expected.titleCaption = "State";
    expected.titleAlignment = ColumnAlignment::Center;
    expected.titleColour = 0x00996633;
    expected.titleFont.colour = 0x00FFFFFF;
    expected.cellAlignment = ColumnAlignment::Right;
    expected.cellColour = 0x00CFFFFF;
    expected.cellFont = {"DejaVu Serif", 11, true, true, false, false, 0x00800000};
    expected.width = 20 * kCharacterWidth;
    QCOMPARE(dialog.layout().at(1), expected);
    QCOMPARE(dialog.lbl_titlesample->text(), QStringLiteral("State"));
    QCOMPARE(dialog.lbl_cellsample->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(dialog.lbl_cellsample->palette().color(QPalette::Window), QColor(255, 255, 207));
    // The first field kept its own settings; selecting it again shows them.
    QCOMPARE(dialog.layout().at(0), grid().shown.at(0));
    select(dialog, "SUBJECT");
    QCOMPARE(dialog.ed_caption->text(), QStringLiteral("Subject"));
    QCOMPARE(dialog.cb_cellalign->currentIndex(), 0);
}

void SetDBGridDialogTest::cancelledDialogsChangeNothing() {
    widgets::RecordingDesktopServices services;
    TSetDBGridDialog dialog(services);
    dialog.setGrid(grid());
    dialog.btn_titlecolor->click();
    dialog.btn_titlefont->click();
    dialog.btn_titlefontcolor->click();
    QCOMPARE(services.calls().size(), 3);
    QCOMPARE(services.calls().at(1).name, QStringLiteral("pickFont"));
    QCOMPARE(dialog.layout().first(), grid().shown.first());
}

void SetDBGridDialogTest::applyToAllGivesEverythingButTheCaption() {
    widgets::RecordingDesktopServices services;
    TSetDBGridDialog dialog(services);
    dialog.setGrid(grid());
    select(dialog, "STATUS");
    services.queueColour(QColor(255, 0, 0));
    dialog.btn_cellcolor->click();
    dialog.cb_titlealign->setCurrentIndex(1);
    emit dialog.cb_titlealign->activated(1);
    dialog.se_width->setValue(5);
    QCOMPARE(dialog.btn_applyall->text(), QStringLiteral("Apply to All"));
    dialog.btn_applyall->click();
    dialog.SelectAll1->trigger();
    const ColumnLayout layout = dialog.layout();
    QCOMPARE(layout.size(), 4);
    const QStringList captions = {"Subject", "STATUS", "ISSUEID", "PRODUCT"};
    for (int i = 0; i < layout.size(); ++i) {
        QCOMPARE(layout.at(i).titleCaption, captions.at(i));
        QCOMPARE(layout.at(i).cellColour, store::ColourValue(0x000000FF));
        QCOMPARE(layout.at(i).titleAlignment, ColumnAlignment::Right);
        QCOMPARE(layout.at(i).width, 5 * kCharacterWidth);
    }
}

void SetDBGridDialogTest::defaultLookKeepsCaptionAndWidth() {
    widgets::RecordingDesktopServices services;
    TSetDBGridDialog dialog(services);
    dialog.setGrid(grid());
    services.queueColour(QColor(255, 0, 0));
    dialog.btn_titlecolor->click();
    QCOMPARE(dialog.layout().first().titleColour, store::ColourValue(0x000000FF));
    dialog.btn_defaultlook->click();
    QCOMPARE(dialog.layout().first(), grid().shown.first());
}

void SetDBGridDialogTest::everyInputIsNamedForScreenReaders() {
    widgets::RecordingDesktopServices services;
    TSetDBGridDialog dialog(services);
    dialog.setGrid(grid());
    const QList<QWidget*> inputs = {
        dialog.lv_fields,     dialog.ed_caption,   dialog.cb_titlealign,
        dialog.cb_cellalign,  dialog.se_width,     dialog.btn_titlecolor,
        dialog.btn_titlefont, dialog.btn_cellfont, dialog.btn_cellcolor};
    for (QWidget* input : inputs) {
        QVERIFY2(!input->accessibleName().isEmpty(), qPrintable(input->objectName()));
        QVERIFY2(input->focusPolicy() & Qt::TabFocus, qPrintable(input->objectName()));
    }
}

QTEST_MAIN(SetDBGridDialogTest)
#include "tsetdbgriddialog_qtest.moc"

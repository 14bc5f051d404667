#include "widgets/form_builder.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidget>

using namespace quorvel::widgets;

// The controls the form builder makes, as a window finds and shows them.
class FormBuilderTest : public QObject {
    Q_OBJECT

  private slots:
    void captionsArePlainTextWithTheirBuddyAndColour();
    void boxesTakeAtMostTheirLimit_data();
    void boxesTakeAtMostTheirLimit();
    void menuEntriesAndSeparatorsAreNamed();
};

namespace {

// A label of its own type, as the editors' clickable captions are.
class OwnLabel : public QLabel {
  public:
    using QLabel::QLabel;
};

}  // namespace

void FormBuilderTest::captionsArePlainTextWithTheirBuddyAndColour() {
    QWidget window;
    auto* box = named(new QLineEdit(&window), "ed_subject");
    QCOMPARE(box->objectName(), QStringLiteral("ed_subject"));
    QCOMPARE(box->parent(), &window);

    const QColor usual = QLabel(&window).palette().color(QPalette::WindowText);
    auto* plain = caption("lbl_plain", QStringLiteral("<b>Subject:</b>"), &window);
    auto* required =
        caption<OwnLabel>("lbl_subject", QStringLiteral("&Subject:"), &window, box, Need::Required);
    QCOMPARE(plain->objectName(), QStringLiteral("lbl_plain"));
    QCOMPARE(plain->text(), QStringLiteral("<b>Subject:</b>"));
    QCOMPARE(plain->textFormat(), Qt::PlainText);
    QCOMPARE(plain->buddy(), nullptr);
    QCOMPARE(plain->palette().color(QPalette::WindowText), usual);

    QVERIFY(dynamic_cast<OwnLabel*>(required) != nullptr);
    QCOMPARE(required->objectName(), QStringLiteral("lbl_subject"));
    QCOMPARE(required->textFormat(), Qt::PlainText);
    QCOMPARE(required->buddy(), box);
    QCOMPARE(required->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("lbl_subject")) == required);
}

void FormBuilderTest::boxesTakeAtMostTheirLimit_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("maxLength");
    // A limit of 0 or less leaves the box the toolkit's own.
    const int own = QLineEdit().maxLength();
    QTest::newRow("a limit") << 20 << 20;
    QTest::newRow("no limit") << 0 << own;
    QTest::newRow("below zero") << -1 << own;
}

void FormBuilderTest::boxesTakeAtMostTheirLimit() {
    QFETCH(int, limit);
    QFETCH(int, maxLength);
    QWidget window;
    QLineEdit* text = textBox("ed_text", limit, &window);
    QComboBox* combo = comboBox("cb_combo", limit, &window);
    QCOMPARE(text->objectName(), QStringLiteral("ed_text"));
    QCOMPARE(text->parent(), &window);
    QCOMPARE(text->maxLength(), maxLength);
    QCOMPARE(combo->objectName(), QStringLiteral("cb_combo"));
    QCOMPARE(combo->parent(), &window);
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->lineEdit()->maxLength(), maxLength);

    // Typing and Enter add nothing to the list.
    combo->addItem(QStringLiteral("Open"));
    combo->setFocus();
    combo->lineEdit()->setText(QStringLiteral("Typed"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCOMPARE(combo->count(), 1);
}

void FormBuilderTest::menuEntriesAndSeparatorsAreNamed() {
    QMenu menu;
    QAction* entry = menuEntry(&menu, "SelectAll1", QStringLiteral("Select &all"));
    menuSeparator(&menu, "N1");
    QCOMPARE(entry->objectName(), QStringLiteral("SelectAll1"));
    QCOMPARE(entry->text(), QStringLiteral("Select &all"));
    QCOMPARE(menu.actions().size(), 2);
    QCOMPARE(menu.actions().front(), entry);
    QVERIFY(menu.actions().back()->isSeparator());
    QCOMPARE(menu.actions().back()->objectName(), QStringLiteral("N1"));
}

QTEST_MAIN(FormBuilderTest)
#include "form_builder_qtest.moc"

// A subject that looks like HTML reaches both editors' hints and is shown as
// written: Qt would otherwise render it and load what it names.

#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "tests/support/editor_harness.h"
#include "tests/support/shown_tool_tip.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace quorvel;
using namespace quorvel::editors;
using namespace quorvel::editors::testing;
using browser::testing::mainIssue;
using browser::testing::subIssue;
namespace st = store::sub_table;

class DataTextShownPlainTest : public QObject {
    Q_OBJECT

  private slots:
    void subjectHintShowsTheSubjectAsWritten_data() {
        QTest::addColumn<bool>("mainEditor");
        QTest::addColumn<QString>("subject");
        QTest::newRow("main editor, markup")
            << true << "<b>x</b> marked up, long enough for a hint";
        QTest::newRow("main editor, image") << true << "<img src=missing.png> and words after it";
        QTest::newRow("sub editor, markup")
            << false << "<b>x</b> marked up, long enough for a hint";
        QTest::newRow("sub editor, entity") << false << "&lt;b&gt; written out, as long as a hint";
    }

    void subjectHintShowsTheSubjectAsWritten() {
        QFETCH(bool, mainEditor);
        QFETCH(QString, subject);
        EditorHarness h;
        Record sub = subIssue("m1", "s1");
        sub.emplace_back(st::SUBJECT, subject.toStdString());
        h.openDatabase({mainIssue("m1", "Editor", "Open", subject.toStdString())}, {sub});
        h.products.addItem("Editor");
        h.maindb.SetRecNo(1);
        h.subdb.SetRecNo(1);

        QLineEdit* box = nullptr;
        QLabel* caption = nullptr;
        Tmainissuefrm mainFrm;
        Tsubissuefrm subFrm;
        if (mainEditor) {
            mainFrm.setContext(h.context());
            QVERIFY(mainFrm.prepareEdit());
            mainFrm.showStep();
            mainFrm.show();
            box = mainFrm.ed_subject;
            caption = mainFrm.subjectlbl;
        } else {
            subFrm.setContext(h.context());
            QVERIFY(subFrm.prepareEdit());
            subFrm.show();
            box = subFrm.ed_subject;
            caption = subFrm.subjectlbl;
        }
        QCOMPARE(box->text(), subject);
        QVERIFY(!box->toolTip().isEmpty());
        QCOMPARE(test::shownToolTipText(box->toolTip()), subject);
        // The caption a language file may give the label is plain text too.
        QCOMPARE(caption->textFormat(), Qt::PlainText);
        mainFrm.hide();
        subFrm.hide();
    }
};

QTEST_MAIN(DataTextShownPlainTest)
#include "data_text_shown_plain_qtest.moc"

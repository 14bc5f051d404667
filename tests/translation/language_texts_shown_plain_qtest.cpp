// Captions and hints of a language file that look like HTML are shown as
// written in every window: Qt would otherwise render them and load what they
// name.

#include "app/application_windows.h"
#include "app/startup_sequence.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "settings/tsettingfrm.h"
#include "tests/support/recording_desktop_services.h"
#include "tests/support/shown_tool_tip.h"
#include "translation/tlangcore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;

namespace {

constexpr char kLanguageFile[] =
    "[Tmainfrm]\n"
    "fieldlbl.Caption='<b>x</b> column'\n"
    "maingroup.Caption='<i>main</i> issues'\n"
    "btn_open.Hint='<img src=missing.png> opens'\n"
    "main_btn_add.Hint='<b>Add</b>'\n"
    "sb_panel.Panels.Items(0).Text='<u>MAIN</u>'\n"
    "Add1.Hint='<b>adds</b> an issue'\n"
    "[Tmainissuefrm]\n"
    "subjectlbl.Caption='<b>Subject</b>'\n"
    "cb_product.Hint='<i>the product</i>'#10'second line'\n"
    "[Tsubissuefrm]\n"
    "detailslbl.Caption='&lt;Details&gt;'\n"
    "[Tsettingfrm]\n"
    "lnglabel.Caption='<b>Languages</b>'\n";

enum class Shown { LabelText, GroupTitle, ToolTip, ActionToolTip, AccessibleName };

}  // namespace

Q_DECLARE_METATYPE(Shown)

class LanguageTextsShownPlainTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        const QString program = folder_.path() + u'/';
        QVERIFY(QDir(program).mkpath("language"));
        write(program + "language/langTest.lng", kLanguageFile);
        write(program + "Quorvel.ini", "[Settings]\nLanguage=langTest.lng\n");
        windows_ = app::createApplicationWindows(program, services_, app::programStartupSequence());
        const QList<widgets::DesktopCall> errors = services_.callsNamed("showError");
        QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).arguments.join(u'|')));
    }

    void cleanupTestCase() { windows_ = {}; }

    void textIsShownAsWritten_data() {
        QTest::addColumn<int>("window");  // 0 main, 1 main editor, 2 sub editor, 3 settings
        QTest::addColumn<QString>("name");
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("label") << 0 << "fieldlbl" << Shown::LabelText << "<b>x</b> column";
        QTest::newRow("group box") << 0 << "maingroup" << Shown::GroupTitle << "<i>main</i> issues";
        QTest::newRow("button hint")
            << 0 << "btn_open" << Shown::ToolTip << "<img src=missing.png> opens";
        QTest::newRow("icon button hint") << 0 << "main_btn_add" << Shown::ToolTip << "<b>Add</b>";
        QTest::newRow("icon button name follows its hint, unescaped")
            << 0 << "main_btn_add" << Shown::AccessibleName << "<b>Add</b>";
        QTest::newRow("status bar panel") << 0 << "sb_panel_1" << Shown::LabelText << "<u>MAIN</u>";
        QTest::newRow("menu entry hint")
            << 0 << "Add1" << Shown::ActionToolTip << "<b>adds</b> an issue";
        QTest::newRow("main editor label")
            << 1 << "subjectlbl" << Shown::LabelText << "<b>Subject</b>";
        QTest::newRow("main editor hint of two lines")
            << 1 << "cb_product" << Shown::ToolTip << "<i>the product</i>\nsecond line";
        QTest::newRow("sub editor label")
            << 2 << "detailslbl" << Shown::LabelText << "&lt;Details&gt;";
        QTest::newRow("settings label")
            << 3 << "lnglabel" << Shown::LabelText << "<b>Languages</b>";
    }

    void textIsShownAsWritten() {
        QFETCH(int, window);
        QFETCH(QString, name);
        QFETCH(Shown, shown);
        QFETCH(QString, text);
        QWidget* const windows[] = {windows_.mainfrm.get(), windows_.mainissuefrm.get(),
                                    windows_.subissuefrm.get(), windows_.settingfrm.get()};
        QObject* object = windows[window]->findChild<QObject*>(name);
        QVERIFY2(object != nullptr, qPrintable(name));
        switch (shown) {
            case Shown::LabelText: {
                auto* label = qobject_cast<QLabel*>(object);
                QVERIFY(label != nullptr);
                QCOMPARE(label->text(), text);
                QCOMPARE(label->textFormat(), Qt::PlainText);
                break;
            }
            case Shown::GroupTitle:
                QCOMPARE(qobject_cast<QGroupBox*>(object)->title(), text);
                break;
            case Shown::ToolTip:
                QCOMPARE(test::shownToolTipText(qobject_cast<QWidget*>(object)->toolTip()), text);
                break;
            case Shown::ActionToolTip:
                QCOMPARE(test::shownToolTipText(qobject_cast<QAction*>(object)->toolTip()), text);
                break;
            case Shown::AccessibleName:
                QCOMPARE(qobject_cast<QWidget*>(object)->accessibleName(), text);
                break;
        }
    }

  private:
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // The program's one translation core, which the windows' translators use.
    const translation::TLangCore core_{QString()};
    QTemporaryDir folder_;
    widgets::RecordingDesktopServices services_;
    app::ApplicationWindows windows_;
};

QTEST_MAIN(LanguageTextsShownPlainTest)
#include "language_texts_shown_plain_qtest.moc"

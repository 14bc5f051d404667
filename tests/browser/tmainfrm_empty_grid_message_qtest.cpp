// The main window's own main grid, with its row window and accessible table,
// says what to do while it shows no issue, painted over the grid and told to
// screen readers, in the language chosen; a new database made through Open
// Database is the first to say that it has no issues.

#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "issue_tables_fixture.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/tlangcore.h"

#include <QAccessible>
#include <QImage>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::browser::testing;

namespace {

const QColor kPlaceholder(255, 0, 255);

QString toldToScreenReaders(QTableView* grid) {
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(grid);
    return readable != nullptr ? readable->text(QAccessible::Description) : QString("(none)");
}

bool placeholderPainted(QWidget& viewport) {
    const QImage image = viewport.grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == kPlaceholder) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

class TmainfrmEmptyGridMessageTest : public QObject {
    Q_OBJECT

  private slots:
    void theGridSaysWhatToDoUntilItShowsIssues();
};

void TmainfrmEmptyGridMessageTest::theGridSaysWhatToDoUntilItShowsIssues() {
    const translation::TLangCore core{QString()};
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.path() + "/";
    QDir().mkpath(folder + "db1");
    writeFile(folder + "language/Short.lng",
              "[ResourceStrings]\n"
              "NoIssuesHere='Nothing here yet.'\n");
    widgets::RecordingDesktopServices services;
    Tmainfrm window(folder, services);
    QTableView* grid = window.maingrid;
    QPalette palette = grid->palette();
    palette.setColor(QPalette::PlaceholderText, kPlaceholder);
    grid->setPalette(palette);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString noDatabase =
        "No database is open. Use Open Database to choose one, or to create a new one.";
    QCOMPARE(toldToScreenReaders(grid), noDatabase);
    QVERIFY(placeholderPainted(*grid->viewport()));

    services.queueOpenFileName(folder + "db1/Maindb.dbf");
    services.queueConfirmation(true);
    window.issueBrowser().openDatabase();
    QVERIFY(window.issueBrowser().mainTable().Active());
    QCOMPARE(toldToScreenReaders(grid), QString("No issues here. Use Add to create one."));
    QVERIFY(placeholderPainted(*grid->viewport()));

    // Another language: the sentence follows at the next painting.
    window.lngmanager.SetLangsDir(folder + "language/");
    window.lngmanager.SetCurrentLang("Short");
    QVERIFY(placeholderPainted(*grid->viewport()));
    QCOMPARE(toldToScreenReaders(grid), QString("Nothing here yet."));

    writeMainTable(folder + "Maindb.dbf", {mainIssue("m1", "Editor")});
    services.queueOpenFileName(folder + "Maindb.dbf");
    window.issueBrowser().openDatabase();
    QCOMPARE(toldToScreenReaders(grid), QString());
    QVERIFY(!placeholderPainted(*grid->viewport()));
}

QTEST_MAIN(TmainfrmEmptyGridMessageTest)
#include "tmainfrm_empty_grid_message_qtest.moc"

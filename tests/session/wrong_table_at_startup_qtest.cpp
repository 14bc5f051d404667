// Start-up's reopening of the last database refuses a main or sub-issue table
// that lacks a field the program reads: the error box names the file and the
// field, the program goes on, and the table file stays as it was.

#include "browser/issue_browser.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

using quorvel::session_testing::createTable;
using quorvel::session_testing::ProgramFolder;
namespace mt = quorvel::store::main_table;
namespace st = quorvel::store::sub_table;
using quorvel::store::FieldDefinition;

namespace {

// The layout without the field at `position`.
template <std::size_t N>
std::array<FieldDefinition, N - 1> without(const std::array<FieldDefinition, N>& layout,
                                           std::size_t position) {
    std::array<FieldDefinition, N - 1> fields{};
    std::copy(layout.begin(), layout.begin() + position, fields.begin());
    std::copy(layout.begin() + position + 1, layout.end(), fields.begin() + position);
    return fields;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class WrongTableAtStartupTest : public QObject {
    Q_OBJECT

    // The program's one translation core, as the entry creates it.
    const quorvel::translation::TLangCore langCore_;

  private slots:
    void reopeningRefusesTheTableAndGoesOn_data() {
        QTest::addColumn<bool>("mainWrong");
        QTest::addColumn<QString>("report");
        QTest::newRow("main table without SUBJECT")
            << true << "Exception: Maindb.dbf has no field SUBJECT";
        QTest::newRow("sub table without STATUS")
            << false << "Exception: Subdb.dbf has no field STATUS";
    }

    void reopeningRefusesTheTableAndGoesOn() {
        QFETCH(bool, mainWrong);
        QFETCH(QString, report);
        ProgramFolder folder;
        folder.mkdir("db1");
        const QString mainPath = folder.path("db1/Maindb.dbf");
        const QString subPath = folder.path("db1/Subdb.dbf");
        if (mainWrong) {
            createTable(mainPath, without(mt::kFields, mt::SUBJECT), {{{0, "m1"}, {1, "Editor"}}});
            createTable(subPath, st::kFields, {{{0, "m1"}, {1, "s1"}}});
        } else {
            createTable(mainPath, mt::kFields, {{{0, "m1"}, {1, "Editor"}}});
            createTable(subPath, without(st::kFields, st::STATUS), {{{0, "m1"}, {1, "s1"}}});
        }
        const QByteArray mainBefore = contentOf(mainPath);
        const QByteArray subBefore = contentOf(subPath);
        folder.write("Quorvel.ini", "[Database]\nDBOpen=1\nLastUsed=db1/Maindb.dbf\n");
        {
            auto window = folder.start();
            QCOMPARE(folder.services.callsNamed("showError").size(), 1);
            QCOMPARE(folder.services.callsNamed("showError").first().arguments.last(), report);
            QCOMPARE(window->issueBrowser().mainTable().Active(), !mainWrong);
            QVERIFY(!window->issueBrowser().subTable().Active());
            QCOMPARE(window->subdblocation->text(), QString());
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        }
        QCOMPARE(contentOf(mainPath), mainBefore);
        QCOMPARE(contentOf(subPath), subBefore);
    }
};

QTEST_MAIN(WrongTableAtStartupTest)
#include "wrong_table_at_startup_qtest.moc"

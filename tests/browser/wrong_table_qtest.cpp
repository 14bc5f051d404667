// A database whose main or sub-issue table lacks a field the program reads is
// refused at its opening, with a message naming the file and the field, and
// both files stay byte for byte as they were.

#include "browser_harness.h"
#include "issue_tables_fixture.h"
#include "tests/support/failure_of.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace quorvel;
using namespace quorvel::browser::testing;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

using Fields = std::vector<store::FieldDefinition>;

template <std::size_t N>
Fields changed(const std::array<store::FieldDefinition, N>& layout,
               const std::function<void(Fields&)>& change = {}) {
    Fields fields(layout.begin(), layout.end());
    if (change) {
        change(fields);
    }
    return fields;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

enum class Route { OpenDatabase, Reopening };

struct WrongTableCase {
    const char* name;
    Route route;
    Fields mainFields;
    Fields subFields;
    const char* report;
    bool mainStaysOpen;  // only the sub-issue table is wrong
};

const std::vector<WrongTableCase>& cases() {
    static const std::vector<WrongTableCase> all = {
        {"main table without SUBJECT, Open Database", Route::OpenDatabase,
         changed(mt::kFields, [](Fields& f) { f.erase(f.begin() + mt::SUBJECT); }),
         changed(st::kFields), "Exception: Maindb.dbf has no field SUBJECT", false},
        {"main table of four fields, reopening", Route::Reopening,
         changed(mt::kFields, [](Fields& f) { f.resize(4); }), changed(st::kFields),
         "Exception: Maindb.dbf has no field SUBJECT", false},
        {"main table whose SUBJECT is called TITLE, Open Database", Route::OpenDatabase,
         changed(mt::kFields, [](Fields& f) { f[mt::SUBJECT].name = "TITLE"; }),
         changed(st::kFields), "Exception: Maindb.dbf has no field SUBJECT", false},
        {"sub table without STATUS, Open Database", Route::OpenDatabase, changed(mt::kFields),
         changed(st::kFields, [](Fields& f) { f.erase(f.begin() + st::STATUS); }),
         "Exception: Subdb.dbf has no field STATUS", true},
        {"sub table without its last field, reopening", Route::Reopening, changed(mt::kFields),
         changed(st::kFields, [](Fields& f) { f.pop_back(); }),
         "Exception: Subdb.dbf has no field REMINDERON", true},
    };
    return all;
}

}  // namespace

class WrongTableTest : public QObject {
    Q_OBJECT

  private slots:
    void wrongTableIsRefusedAndLeftAsItWas_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < cases().size(); ++i) {
            QTest::newRow(cases()[i].name) << int(i);
        }
    }

    void wrongTableIsRefusedAndLeftAsItWas() {
        QFETCH(int, index);
        const WrongTableCase& c = cases()[static_cast<std::size_t>(index)];
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString folder = root.path() + "/";
        const QString mainPath = folder + "Maindb.dbf";
        const QString subPath = folder + "Subdb.dbf";
        writeTable(mainPath, c.mainFields, {{{0, "m1"}, {1, "Editor"}}});
        writeTable(subPath, c.subFields, {{{0, "m1"}, {1, "s1"}}});
        const QByteArray mainBefore = contentOf(mainPath);
        const QByteArray subBefore = contentOf(subPath);

        {
            BrowserHarness h(folder);
            h.settings.writeString("Database", "LastUsed", "db0/Maindb.dbf");
            if (c.route == Route::OpenDatabase) {
                h.services.queueOpenFileName(mainPath);
                h.w.btn_open->click();
                const QList<widgets::DesktopCall> errors = h.services.callsNamed("showError");
                QCOMPARE(errors.size(), 1);
                QCOMPARE(errors.first().arguments.last(), QString::fromLatin1(c.report));
            } else {
                QCOMPARE(QString::fromStdString(
                             test::failureOf([&] { h.browser->reopenDatabase(mainPath); })),
                         QString::fromLatin1(c.report));
            }
            QCOMPARE(h.browser->mainTable().Active(), c.mainStaysOpen);
            QVERIFY(!h.browser->subTable().Active());
            QCOMPARE(h.w.main_btn_add->isEnabled(), c.mainStaysOpen);
            QVERIFY(!h.w.sub_btn_add->isEnabled());
            QCOMPARE(h.w.dblocation->text(), c.mainStaysOpen ? mainPath : QString());
            QCOMPARE(h.w.subdblocation->text(), QString());
            QCOMPARE(h.w.maingrid->model()->rowCount(), c.mainStaysOpen ? 1 : 0);
            QCOMPARE(h.w.subgrid->model()->rowCount(), 0);
            // The opening ends where the failure arose: no product list.
            QCOMPARE(h.products(), QStringList());
            const bool recorded = c.route == Route::OpenDatabase && c.mainStaysOpen;
            QCOMPARE(h.settings.readString("Database", "LastUsed", ""),
                     recorded ? QString("Maindb.dbf") : QString("db0/Maindb.dbf"));
            h.browser->closeDatabase();
        }
        QCOMPARE(contentOf(mainPath), mainBefore);
        QCOMPARE(contentOf(subPath), subBefore);
    }
};

QTEST_MAIN(WrongTableTest)
#include "wrong_table_qtest.moc"

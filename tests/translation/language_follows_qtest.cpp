// What follows the language beyond the captions of the windows' designs: the
// issue grids' column titles whenever the grids get their columns, under any
// title the user gave in Table Setup; the detail lines at once after a switch;
// and the buttons of the program's own message boxes.

#include "app/application_windows.h"
#include "app/qt_desktop_services.h"
#include "browser/issue_browser.h"
#include "links/column_layout_file.h"
#include "links/grid_setup.h"
#include "links/tsetdbgriddialog.h"
#include "store/issue_schema.h"
#include "tests/browser/issue_tables_fixture.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/tlangcore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::browser::testing;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

const QString kLanguageFolder = QStringLiteral(QUORVEL_LANGUAGE_SOURCE_DIR "/");

QString title(const QTableView* grid, int column) {
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

QStringList linesOf(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

// Notes the buttons of each message box as it shows, then presses its first.
class BoxButtons : public QObject {
  public:
    BoxButtons() { qApp->installEventFilter(this); }
    ~BoxButtons() override { qApp->removeEventFilter(this); }

    QList<QStringList> shown;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            QStringList captions;
            for (QAbstractButton* button : box->buttons()) {
                captions << button->text();
            }
            captions.sort();
            shown.append(captions);
            QMetaObject::invokeMethod(box->buttons().value(0), &QAbstractButton::click,
                                      Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

class LanguageFollowsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void columnsTakeTheLanguagesTitlesUnderTheUsersOwn();
    void detailLinesTakeTheNewCaptionsAtOnce_data();
    void detailLinesTakeTheNewCaptionsAtOnce();
    void messageBoxButtonsSpeakTheLanguage_data();
    void messageBoxButtonsSpeakTheLanguage();

  private:
    void choose(const QString& language) {
        windows_.mainfrm->lngmanager.SetCurrentLang(language);
        QCOMPARE(windows_.mainfrm->lngmanager.CurrentLang(), language);
    }
    void openDatabase() {
        services_.queueOpenFileName(folder_ + "Maindb.dbf");
        windows_.mainfrm->issueBrowser().openDatabase();
        QVERIFY(windows_.mainfrm->issueBrowser().mainTable().Active());
    }

    const translation::TLangCore core_{QString()};
    QTemporaryDir programFolder_;
    QString folder_;
    widgets::RecordingDesktopServices services_;
    app::ApplicationWindows windows_;
};

void LanguageFollowsTest::init() {
    QVERIFY(programFolder_.isValid());
    folder_ = programFolder_.path() + u'/';
    writeMainTable(folder_ + "Maindb.dbf", {mainIssue("m1", "Editor")});
    writeSubTable(folder_ + "Subdb.dbf", {subIssue("m1", "s1")});
    windows_ = app::createApplicationWindows(folder_, services_);
    windows_.mainfrm->lngmanager.SetLangsDir(kLanguageFolder);
}

void LanguageFollowsTest::cleanup() {
    windows_ = app::ApplicationWindows();
    translation::GetLangCore()->SetLangsDir(QString());
    QFile::remove(folder_ + "maingrd.dat");
}

void LanguageFollowsTest::columnsTakeTheLanguagesTitlesUnderTheUsersOwn() {
    // A layout with a title of the user's for SUBJECT; PRODUCT is titled by
    // its field, as a layout saved from default columns is.
    links::ColumnLayout layout{links::defaultColumnSetting("SUBJECT"),
                               links::defaultColumnSetting("PRODUCT")};
    layout[0].titleCaption = "My subject";
    links::writeLayoutFile(folder_ + "maingrd.dat", layout);
    choose("langDeutsch");
    openDatabase();
    QTableView* maingrid = windows_.mainfrm->maingrid;
    QCOMPARE(title(maingrid, mt::SUBJECT), QString("My subject"));
    QCOMPARE(title(maingrid, mt::PRODUCT), QString("Produkt"));
    // The sub grid had no layout file: its default columns, titled too.
    QCOMPARE(title(windows_.mainfrm->subgrid, st::SUBID), QString("Untervorgangs-ID"));

    choose("langFrancais");
    QCOMPARE(title(maingrid, mt::SUBJECT), QString("My subject"));
    QCOMPARE(title(maingrid, mt::PRODUCT), QString("Produit"));

    // OK of Table Setup makes the columns anew; the language's titles stay
    // out of the layout file, which keeps naming PRODUCT by its field.
    windows_.mainfrm->gridSetup().setDialogRunner([](TSetDBGridDialog&) { return true; });
    windows_.mainfrm->gridSetup().setUpMainGrid();
    QCOMPARE(title(maingrid, mt::SUBJECT), QString("My subject"));
    QCOMPARE(title(maingrid, mt::PRODUCT), QString("Produit"));
    const links::ColumnLayout saved = links::readLayoutFile(folder_ + "maingrd.dat");
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved.at(0).titleCaption, QString("My subject"));
    QCOMPARE(saved.at(1).titleCaption, QString("PRODUCT"));

    // A filter re-reads the rows and keeps the titles; English gives the
    // field names back.
    windows_.mainfrm->issueBrowser().applyMainFilter("PRODUCT='Editor'");
    QCOMPARE(title(maingrid, mt::PRODUCT), QString("Produit"));
    choose("langEnglish");
    QCOMPARE(title(maingrid, mt::PRODUCT), QString("PRODUCT"));
    QCOMPARE(title(maingrid, mt::SUBJECT), QString("My subject"));
}

void LanguageFollowsTest::detailLinesTakeTheNewCaptionsAtOnce_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("mainLines");
    QTest::addColumn<QStringList>("subLines");
    QTest::newRow("German") << "langDeutsch"
                            << QStringList{"Betreff: Subject of m1", "Beschreibung: Details of m1"}
                            << QStringList{"Betreff: Sub subject s1",
                                           "Beschreibung: Sub details s1"};
    QTest::newRow("French") << "langFrancais"
                            << QStringList{"Objet: Subject of m1", "Détails: Details of m1"}
                            << QStringList{"Objet: Sub subject s1", "Détails: Sub details s1"};
}

void LanguageFollowsTest::detailLinesTakeTheNewCaptionsAtOnce() {
    QFETCH(QString, language);
    QFETCH(QStringList, mainLines);
    QFETCH(QStringList, subLines);
    choose("langEnglish");
    openDatabase();
    Tmainfrm& main = *windows_.mainfrm;
    main.maingrid->setCurrentIndex(main.maingrid->model()->index(0, 0));
    main.issueBrowser().mainCellClick();
    main.issueBrowser().settleMainRecord();
    main.subgrid->setCurrentIndex(main.subgrid->model()->index(0, 0));
    main.issueBrowser().subCellClick();
    QCOMPARE(linesOf(main.main_disp),
             (QStringList{"Subject: Subject of m1", "Details: Details of m1"}));

    choose(language);
    QCOMPARE(linesOf(main.main_disp), mainLines);
    QCOMPARE(linesOf(main.sub_disp), subLines);
    choose("langEnglish");
    QCOMPARE(linesOf(main.sub_disp),
             (QStringList{"Subject: Sub subject s1", "Details: Sub details s1"}));
}

void LanguageFollowsTest::messageBoxButtonsSpeakTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("question");
    QTest::addColumn<QStringList>("information");
    QTest::newRow("English") << "langEnglish" << QStringList{"&No", "&Yes"} << QStringList{"OK"};
    QTest::newRow("German") << "langDeutsch" << QStringList{"&Ja", "&Nein"} << QStringList{"OK"};
    QTest::newRow("French") << "langFrancais" << QStringList{"&Non", "&Oui"} << QStringList{"OK"};
}

void LanguageFollowsTest::messageBoxButtonsSpeakTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, question);
    QFETCH(QStringList, information);
    choose(language);
    app::QtDesktopServices boxes;
    BoxButtons watcher;
    boxes.confirm(nullptr, "Confirm", "Are you sure?");
    boxes.showInformation(nullptr, "Information", "Told");
    boxes.showError(nullptr, "Error", "Exception: failed");
    QCOMPARE(watcher.shown, (QList<QStringList>{question, information, information}));
}

QTEST_MAIN(LanguageFollowsTest)
#include "language_follows_qtest.moc"

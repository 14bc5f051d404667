// Each shipped language, and every window as the user meets it: the four
// windows with a database open, an issue and a sub-issue clicked and the
// status page on show, the export dialog and its progress window, the grid
// set-up dialog, the about box, and the boxes of Delete and of an export to
// the clipboard. No text there may be one that only another shipped language
// has: a caption, title, tool tip, screen reader's name, column title or list
// entry left from the language before, or never translated.
//
// The windows start in another language and switch, so what a switch leaves
// behind is seen too. Data is left out (field names in the field lists,
// products, statuses, the values of the detail lines); texts two languages
// share ("OK", "Status") belong to no language alone.

#include "app/application_windows.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "links/grid_setup.h"
#include "links/outside_links.h"
#include "links/taboutdlg.h"
#include "links/tdatasetexport.h"
#include "links/tdatasetexportdialog.h"
#include "links/tsetdbgriddialog.h"
#include "settings/tsettingfrm.h"
#include "store/issue_schema.h"
#include "tests/browser/issue_tables_fixture.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/tlangcore.h"
#include "translation/tlanginifile.h"
#include "translation/value_notation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <map>
#include <set>

using namespace quorvel;
using namespace quorvel::browser::testing;

namespace {

const QString kLanguageFolder = QStringLiteral(QUORVEL_LANGUAGE_SOURCE_DIR "/");

// Lists whose entries are the user's data, not the language's: products,
// field names of the filter and of the grid set-up, values typed into the
// filter, language names.
const std::set<QString> kDataLists{"lb_projects", "fieldlist", "filtervalue", "langlist",
                                   "lv_fields"};
// Lists whose lines are "caption: value": only the caption is the language's.
const std::set<QString> kDetailLines{"main_disp", "sub_disp"};
// Controls that Qt makes and names itself (a tab bar's scroll buttons): their
// texts come with Qt's own translations, which the program does not ship.
const std::set<QString> kQtsOwnControls{"ScrollLeftButton", "ScrollRightButton"};

QStringList shippedLanguages() {
    QStringList names;
    for (const QString& file :
         QDir(kLanguageFolder).entryList({"*.lng"}, QDir::Files, QDir::Name)) {
        names << file.chopped(4);
    }
    return names;
}

QChar cp1252(unsigned char code) {
    static const store::TextCodec codec;
    const char byte = char(code);
    return codec.decode(std::string_view(&byte, 1)).front();
}

// A text as a reader meets it: without the shortcut's marker and the blanks
// around it.
QString spoken(QString text) {
    return text.remove(u'&').trimmed();
}

// Every text a language file gives, as written and as spoken.
std::set<QString> textsOf(const QString& language) {
    const translation::TLangIniFile file(kLanguageFolder + language + ".lng");
    std::set<QString> texts;
    for (const QString& section : file.Sections()) {
        for (const QString& key : file.ReadSection(section)) {
            const QString value = file.ReadString(section, key);
            const QStringList items =
                key.endsWith(QLatin1String(".Strings"), Qt::CaseInsensitive)
                    ? translation::readStringListNotation(value)
                    : QStringList{translation::decodeValueNotation(value, cp1252)};
            for (const QString& item : items) {
                if (!spoken(item).isEmpty()) {
                    texts.insert(item);
                    texts.insert(spoken(item));
                }
            }
        }
    }
    return texts;
}

// The texts that only the other languages have, each with its language.
std::map<QString, QString> textsOnlyOthersHave(const QString& language) {
    std::map<QString, std::set<QString>> all;
    for (const QString& shipped : shippedLanguages()) {
        all[shipped] = textsOf(shipped);
    }
    std::map<QString, QString> foreign;
    for (const auto& [other, texts] : all) {
        if (other == language) {
            continue;
        }
        for (const QString& text : texts) {
            bool elsewhere = false;
            for (const auto& [third, thirdTexts] : all) {
                elsewhere = elsewhere || (third != other && thirdTexts.count(text) > 0);
            }
            if (!elsewhere) {
                foreign.emplace(text, other);
            }
        }
    }
    return foreign;
}

// One text on show and where it stands.
struct ShownText {
    QString where;
    QString text;
};

class TextCollector {
  public:
    std::vector<ShownText> texts;

    void add(const QString& where, const QString& text) {
        if (!text.isEmpty()) {
            texts.push_back({where, text});
        }
    }

    void addWindow(QWidget* window) {
        addWidget(window, window);
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            addWidget(widget, window);
        }
        for (QAction* action : window->findChildren<QAction*>()) {
            if (!action->isSeparator()) {
                add(placeOf(action, window), action->text());
                add(placeOf(action, window) + " tool tip", action->toolTip());
            }
        }
    }

  private:
    static QString placeOf(const QObject* object, const QWidget* window) {
        return QStringLiteral("%1 %2 %3")
            .arg(QLatin1String(window->metaObject()->className()),
                 QLatin1String(object->metaObject()->className()), object->objectName());
    }

    void addWidget(QWidget* widget, QWidget* window) {
        if (kQtsOwnControls.count(widget->objectName()) > 0 ||
            widget->objectName().startsWith(QLatin1String("qt_"))) {
            return;
        }
        const QString where = placeOf(widget, window);
        if (widget->isWindow()) {
            add(where + " title", widget->windowTitle());
        }
        add(where + " tool tip", widget->toolTip());
        add(where + " name", widget->accessibleName());
        add(where + " description", widget->accessibleDescription());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            add(where, button->text());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            add(where, label->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            add(where, group->title());
        } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
            add(where, menu->title());
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(where + " tab", tabs->tabText(i));
                add(where + " tab tip", tabs->tabToolTip(i));
            }
        } else if (auto* table = qobject_cast<QTableView*>(widget)) {
            addColumnTitles(where, table->horizontalHeader());
        } else if (auto* tree = qobject_cast<QTreeView*>(widget)) {
            addColumnTitles(where, tree->header());
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            addItems(where, widget->objectName(), list->count(),
                     [list](int i) { return list->item(i)->text(); });
        } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            addItems(where, widget->objectName(), box->count(),
                     [box](int i) { return box->itemText(i); });
        }
    }

    // The titles of a grid's or a tree's columns; their rows are data.
    void addColumnTitles(const QString& where, const QHeaderView* header) {
        const QAbstractItemModel* titles = header->model();
        for (int column = 0; titles != nullptr && column < titles->columnCount(); ++column) {
            add(where + QStringLiteral(" column %1").arg(column),
                titles->headerData(column, Qt::Horizontal).toString());
        }
    }

    void addItems(const QString& where, const QString& name, int count,
                  const std::function<QString(int)>& item) {
        if (kDataLists.count(name) > 0) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            const QString text = item(i);
            add(where + QStringLiteral(" item %1").arg(i),
                kDetailLines.count(name) > 0 ? text.section(QStringLiteral(": "), 0, 0) : text);
        }
    }
};

}  // namespace

class NoOtherLanguageLeftTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void everyTextShownIsOfTheLanguageChosen_data();
    void everyTextShownIsOfTheLanguageChosen();
    void theCheckSeesATextOfAnotherLanguage();
    void noTextTheProgramWritesItselfIsLeftUntranslated_data();
    void noTextTheProgramWritesItselfIsLeftUntranslated();

  private:
    // Opens the database, clicks an issue and its sub-issue, shows the
    // settings dialog and makes the about box, all in `language`.
    void showWindows(const QString& language);
    // Everything on show, the boxes told meanwhile included.
    TextCollector collect();

    const translation::TLangCore core_{QString()};
    QTemporaryDir programFolder_;
    widgets::RecordingDesktopServices services_;
    app::ApplicationWindows windows_;
};

void NoOtherLanguageLeftTest::init() {
    QVERIFY(programFolder_.isValid());
    const QString folder = programFolder_.path() + u'/';
    writeMainTable(folder + "Maindb.dbf", {mainIssue("m1", "Editor"), mainIssue("m2", "Viewer")});
    writeSubTable(folder + "Subdb.dbf", {subIssue("m1", "s1")});
    writeTable(folder + "status.dbf", store::status_table::kFields,
               {{{store::status_table::NAME, "Open"}, {store::status_table::COLOR, "clYellow"}}});
    windows_ = app::createApplicationWindows(folder, services_);
    windows_.mainfrm->lngmanager.SetLangsDir(kLanguageFolder);
}

void NoOtherLanguageLeftTest::cleanup() {
    windows_ = app::ApplicationWindows();
    translation::GetLangCore()->SetLangsDir(QString());
    services_.clearCalls();
}

void NoOtherLanguageLeftTest::showWindows(const QString& language) {
    Tmainfrm& main = *windows_.mainfrm;
    main.lngmanager.SetCurrentLang(language);
    QCOMPARE(main.lngmanager.CurrentLang(), language);
    services_.queueOpenFileName(programFolder_.path() + "/Maindb.dbf");
    main.issueBrowser().openDatabase();
    // The report of the layout files comes once the opening is over.
    QCoreApplication::processEvents();
    for (QTableView* grid : {main.maingrid, main.subgrid}) {
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // The sub grid is narrowed to the main issue once the moves stop.
        main.issueBrowser().settleMainRecord();
    }
    main.issueBrowser().mainCellClick();
    main.issueBrowser().settleMainRecord();
    main.subgrid->setCurrentIndex(main.subgrid->model()->index(0, 0));
    main.issueBrowser().subCellClick();
    QCOMPARE(main.main_disp->count(), 2);
    QCOMPARE(main.sub_disp->count(), 2);
    windows_.settingfrm->show();
    main.outsideLinks().aboutdlg();
}

TextCollector NoOtherLanguageLeftTest::collect() {
    Tmainfrm& main = *windows_.mainfrm;
    TextCollector collector;
    // The export to the clipboard leaves its progress window to the main
    // window and tells of the copy in a box; Delete asks, and is told no.
    main.mainexport->setChoiceDialog([](const links::ExportChoice&) {
        return std::optional(links::ExportChoice{links::clipboardFormatIndex(), false});
    });
    main.mainexport->execute();
    services_.queueConfirmation(false);
    main.Delete1->trigger();
    for (QWidget* window :
         {static_cast<QWidget*>(&main), static_cast<QWidget*>(windows_.mainissuefrm.get()),
          static_cast<QWidget*>(windows_.subissuefrm.get()),
          static_cast<QWidget*>(windows_.settingfrm.get())}) {
        collector.addWindow(window);
    }
    TDataSetExportDialog exportDialog(&main);
    collector.addWindow(&exportDialog);
    main.gridSetup().setDialogRunner([&collector](TSetDBGridDialog& dialog) {
        collector.addWindow(&dialog);
        return false;
    });
    main.gridSetup().setUpMainGrid();
    for (const widgets::DesktopCall& call : services_.calls()) {
        if (call.name == "showInformation" || call.name == "showError" || call.name == "confirm") {
            // Title, text and the question's detail lines but the first, which
            // names the issue; the default answer is no word of a language.
            collector.add(call.name + " title", call.arguments.value(0));
            collector.add(call.name, call.arguments.value(1));
            for (const QString& line : call.arguments.value(2).split(u'\n').mid(1)) {
                collector.add(call.name + " detail", line);
            }
        }
    }
    return collector;
}

void NoOtherLanguageLeftTest::everyTextShownIsOfTheLanguageChosen_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("before");
    const QStringList languages = shippedLanguages();
    QCOMPARE(languages.size(), 3);
    for (qsizetype i = 0; i < languages.size(); ++i) {
        // Chosen before the database opens, as at start-up, and switched to
        // from another language with everything on show.
        QTest::newRow(qPrintable(languages.at(i) + " from the start")) << languages.at(i) << "";
        const QString& before = languages.at((i + 1) % languages.size());
        QTest::newRow(qPrintable(languages.at(i) + " after " + before))
            << languages.at(i) << before;
    }
}

void NoOtherLanguageLeftTest::everyTextShownIsOfTheLanguageChosen() {
    QFETCH(QString, language);
    QFETCH(QString, before);
    showWindows(before.isEmpty() ? language : before);
    if (QTest::currentTestFailed()) {
        return;
    }
    windows_.mainfrm->lngmanager.SetCurrentLang(language);
    QCOMPARE(windows_.mainfrm->lngmanager.CurrentLang(), language);

    const std::map<QString, QString> foreign = textsOnlyOthersHave(language);
    QVERIFY(!foreign.empty());
    const TextCollector shown = collect();
    QStringList left;
    for (const ShownText& text : shown.texts) {
        for (const QString& form : {text.text, spoken(text.text)}) {
            if (const auto found = foreign.find(form); found != foreign.end()) {
                left << QStringLiteral("%1: '%2' (%3)").arg(text.where, text.text, found->second);
                break;
            }
        }
    }
    // Listed in full: a failure message is cut after a few lines.
    for (const QString& line : left) {
        qWarning().noquote() << "left from another language:" << line;
    }
    QVERIFY2(left.isEmpty(),
             qPrintable(QStringLiteral("%1 texts of another language in %2; see above")
                            .arg(left.size())
                            .arg(language)));
}

void NoOtherLanguageLeftTest::theCheckSeesATextOfAnotherLanguage() {
    // German windows with one English word put back: the walk must find it
    // where it stands.
    showWindows("langDeutsch");
    if (QTest::currentTestFailed()) {
        return;
    }
    windows_.settingfrm->okbtn->setText("Cancel");
    const std::map<QString, QString> foreign = textsOnlyOthersHave("langDeutsch");
    QCOMPARE(foreign.at("Cancel"), QString("langEnglish"));
    const TextCollector shown = collect();
    QStringList found;
    for (const ShownText& text : shown.texts) {
        if (foreign.count(text.text) > 0) {
            found << text.where;
        }
    }
    QCOMPARE(found, QStringList{"Tsettingfrm QPushButton okbtn"});
}

void NoOtherLanguageLeftTest::noTextTheProgramWritesItselfIsLeftUntranslated_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : shippedLanguages()) {
        if (language != QLatin1String("langEnglish")) {
            QTest::newRow(qPrintable(language)) << language;
        }
    }
}

void NoOtherLanguageLeftTest::noTextTheProgramWritesItselfIsLeftUntranslated() {
    // A text the program writes in English and no language file names is
    // none of the other languages' either: the windows as built, before any
    // language, tell which texts those are.
    QFETCH(QString, language);
    windows_ = app::ApplicationWindows();
    translation::GetLangCore()->SetLangsDir(QString());
    windows_ = app::createApplicationWindows(programFolder_.path() + u'/', services_);
    showWindows(QString());
    if (QTest::currentTestFailed()) {
        return;
    }
    std::set<QString> builtIn;
    for (const ShownText& text : collect().texts) {
        builtIn.insert(text.text);
    }
    services_.clearCalls();

    windows_.mainfrm->lngmanager.SetLangsDir(kLanguageFolder);
    windows_.mainfrm->lngmanager.SetCurrentLang(language);
    QCOMPARE(windows_.mainfrm->lngmanager.CurrentLang(), language);
    std::set<QString> own = textsOf(language);
    // Names, not words of a language.
    own.insert({"Quorvel", Tmainfrm::versionText(), "support@quorvel.example.org", "AaBbCc 0123"});
    QStringList left;
    for (const ShownText& text : collect().texts) {
        const bool word =
            std::any_of(text.text.cbegin(), text.text.cend(), [](QChar c) { return c.isLetter(); });
        if (word && builtIn.count(text.text) > 0 && own.count(text.text) == 0 &&
            own.count(spoken(text.text)) == 0) {
            left << QStringLiteral("%1: '%2'").arg(text.where, text.text);
        }
    }
    for (const QString& line : left) {
        qWarning().noquote() << "left untranslated:" << line;
    }
    QVERIFY2(left.isEmpty(),
             qPrintable(QStringLiteral("%1 texts left in English; see above").arg(left.size())));
}

QTEST_MAIN(NoOtherLanguageLeftTest)
#include "no_other_language_left_qtest.moc"

#include "app/application_windows.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "settings/tsettingfrm.h"
#include "store/program_texts.h"
#include "tests/browser/issue_tables_fixture.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/property_path.h"
#include "translation/qt_property_target.h"
#include "translation/tlangcore.h"
#include "translation/tlanginifile.h"
#include "translation/value_notation.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>

using namespace quorvel;
using namespace quorvel::translation;

namespace {

const QString kLanguageFolder = QStringLiteral(QUORVEL_LANGUAGE_SOURCE_DIR "/");
const QString kEnglish = QStringLiteral("langEnglish");
const QStringList kFormSections{"Tmainfrm", "Tmainissuefrm", "Tsubissuefrm", "Tsettingfrm"};
// The program's own texts by name (store/program_texts.h).
const QString kProgramTexts = QStringLiteral("ResourceStrings");

QStringList shippedLanguages() {
    QStringList names;
    for (const QString& file :
         QDir(kLanguageFolder).entryList({"*.lng"}, QDir::Files, QDir::Name)) {
        // Cuts off the four characters of ".lng", leaving the name that SetCurrentLang expects.
        names << file.chopped(4);
    }
    return names;
}

// Turns one byte into its character. Passed as a function to the notation decoders below. The
// codec is static, so it is built once and not for every character.
QChar cp1252(unsigned char code) {
    static const store::TextCodec codec;
    const char byte = char(code);
    return codec.decode(std::string_view(&byte, 1)).front();
}

// One visible text of a window: the key a language file sets it with, and
// how to read it.
struct WindowText {
    // Without the section, which is the class name of the window.
    QString key;
    // Reads the live control on each call, so one list serves before and after a switch. It holds
    // bare pointers and must not be used once the window is gone.
    std::function<QString()> read;
};

// Hidden by design, not merely on a tab page that is not in front.
bool hiddenByDesign(QWidget* widget, QWidget* window) {
    // Climbs from the widget to the window, which is itself not tested. A stacked widget hides
    // every page but the front one, so a hidden page directly in a stack does not count, while any
    // other hidden ancestor does.
    for (QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
        if (w->isHidden() && qobject_cast<QStackedWidget*>(w->parentWidget()) == nullptr) {
            return true;
        }
    }
    return false;
}

// Every visible text of a window that a language file must name: captions of
// buttons, labels, group boxes, tab pages and menu entries, hints, the
// status bar's panels, dialog titles, and the main window's messages. Lists
// and boxes hold data (products, statuses, column names) and are left out, as
// is the main window's title, which shows the product's name and version.
// Signs without a letter are left out too. Texts of controls without a name
// cannot be reached by a language file; they are listed under "unnamed".
std::vector<WindowText> windowTexts(QWidget* window, QStringList& unnamed) {
    std::vector<WindowText> texts;
    const bool isMain = QLatin1String(window->metaObject()->className()) == "Tmainfrm";
    // A dialog's title belongs to the form itself, so its key is plain "Caption" with no control
    // name before it.
    if (!isMain && !window->windowTitle().isEmpty()) {
        texts.push_back({"Caption", [window] { return window->windowTitle(); }});
    }
    if (isMain) {
        // The whole list is one key in the file, so its items are joined into one text. The
        // comparison with English joins the file's items with the same sign.
        texts.push_back({"messages.Strings", [window] {
                             return window->property("messages").toStringList().join(u'|');
                         }});
    }
    // The text passed in only decides whether the entry is kept; later values come from the
    // reader.
    const auto add = [&](QObject* object, const QString& property, const QString& text,
                         std::function<QString()> read) {
        // A text without a letter ("...", "+") is a sign, not a word of a
        // language.
        if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); })) {
            return;
        }
        if (object->objectName().isEmpty()) {
            unnamed << QStringLiteral("%1 '%2' in %3")
                           .arg(QLatin1String(object->metaObject()->className()), text,
                                QLatin1String(window->metaObject()->className()));
            return;
        }
        texts.push_back({object->objectName() + u'.' + property, std::move(read)});
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // The search goes through all levels and also finds children that are windows of their
        // own, such as menus. These are skipped here; menu entries are collected as actions
        // further down.
        if (widget->isWindow() || hiddenByDesign(widget, window)) {
            continue;
        }
        if (auto* bar = qobject_cast<QStatusBar*>(widget)) {
            // A panel is addressed by its position among the bar's direct labels. Empty panels are
            // left out but still counted: if panel 0 is empty, the next one keeps the key
            // Panels.Items(1).Text.
            const QList<QLabel*> panels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            for (int i = 0; i < panels.size(); ++i) {
                QLabel* panel = panels[i];
                if (!panel->text().isEmpty()) {
                    texts.push_back(
                        {bar->objectName() + QStringLiteral(".Panels.Items(%1).Text").arg(i),
                         [panel] { return panel->text(); }});
                }
            }
            continue;
        }
        // The bar has already listed its panels. Without this they would be added a second time as
        // ordinary labels or reported as unnamed.
        if (qobject_cast<QStatusBar*>(widget->parentWidget())) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            add(button, "Caption", button->text(), [button] { return button->text(); });
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            add(label, "Caption", label->text(), [label] { return label->text(); });
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            add(group, "Caption", group->title(), [group] { return group->title(); });
        }
        // A tab widget keeps its pages in a stacked widget inside it, so a page's parent is the
        // stack and its grandparent the tab widget. The caption is shown on the tab, but the key
        // carries the page's name.
        if (auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget())) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                add(widget, "Caption", tabs->tabText(tabs->indexOf(widget)),
                    [tabs, widget] { return tabs->tabText(tabs->indexOf(widget)); });
            }
        }
        // Added besides the caption. A control without a hint has an empty text, which add drops
        // because it holds no letter.
        add(widget, "Hint", widget->toolTip(), [widget] { return widget->toolTip(); });
    }
    // Actions are no widgets, so the loop above does not find them.
    for (QAction* action : window->findChildren<QAction*>()) {
        if (!action->isSeparator() && action->isVisible()) {
            add(action, "Caption", action->text(), [action] { return action->text(); });
        }
    }
    return texts;
}

// Wraps a target and notes whether any setter was reached, so a key that
// leads nowhere is told apart from one that applied.
class ReachTarget : public PropertyTarget {
  public:
    // The flag is held by reference and must outlive the target. All wrappers made along one path
    // share it, so a setter reached deep inside still reports to the caller.
    ReachTarget(std::unique_ptr<PropertyTarget> inner, bool& reached)
        : inner_(std::move(inner)), reached_(reached) {}
    QString formClassName() const override { return inner_->formClassName(); }
    std::optional<PropertyKind> propertyKind(const QString& n) const override {
        return inner_->propertyKind(n);
    }
    // The flag is set before the inner call, so a value that the control refuses still counts as
    // having reached it.
    void setInteger(const QString& n, qint64 v) override { reach(), inner_->setInteger(n, v); }
    void setEnumeration(const QString& n, const QString& v) override {
        reach(), inner_->setEnumeration(n, v);
    }
    void setFloat(const QString& n, double v) override { reach(), inner_->setFloat(n, v); }
    void setText(const QString& n, const QString& v) override {
        reach(), inner_->setText(n, v);
        // Noted only after the inner target has accepted the text, since an exception skips this
        // line.
        texts_.push_back(v);
    }
    void setSet(const QString& n, const QStringList& v) override { reach(), inner_->setSet(n, v); }
    std::unique_ptr<PropertyTarget> objectProperty(const QString& n) override {
        return wrap(inner_->objectProperty(n));
    }
    std::unique_ptr<PropertyTarget> ownedComponent(const QString& n) override {
        return wrap(inner_->ownedComponent(n));
    }
    std::unique_ptr<PropertyTarget> childControl(const QString& n) override {
        return wrap(inner_->childControl(n));
    }
    bool isStringList() const override { return inner_->isStringList(); }
    void replaceStrings(const QStringList& items) override {
        reach(), inner_->replaceStrings(items);
    }
    bool isCollection() const override { return inner_->isCollection(); }
    int itemCount() const override { return inner_->itemCount(); }
    std::unique_ptr<PropertyTarget> item(int i) override { return wrap(inner_->item(i)); }

    // Shared by all wrappers because those made along a path are gone when it has been applied.
    // The caller must clear the list before each key.
    static QStringList& texts() { return texts_; }

  private:
    void reach() { reached_ = true; }
    // Keeps null as null, so the path code still sees that a part does not exist. Everything else
    // is wrapped, or setters further down would go unnoticed.
    std::unique_ptr<PropertyTarget> wrap(std::unique_ptr<PropertyTarget> inner) {
        return inner ? std::make_unique<ReachTarget>(std::move(inner), reached_) : nullptr;
    }
    std::unique_ptr<PropertyTarget> inner_;
    bool& reached_;
    static inline QStringList texts_;
};

}  // namespace

class LanguageFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void everyVisibleTextIsNamedInEnglish();
    void everyKeyReachesAControlAndApplies_data();
    void everyKeyReachesAControlAndApplies();
    void englishGivesEveryProgramTextAsTheProgramWritesIt();
    void everyLanguageNamesTheKeysOfEnglish_data();
    void everyLanguageNamesTheKeysOfEnglish();
    void switchingLanguagesTranslatesAllFourWindowsAndEnglishRestoresThem_data();
    void switchingLanguagesTranslatesAllFourWindowsAndEnglishRestoresThem();

  private:
    // The pointers are owned by windows_ and end with cleanup. The order is fixed, and the
    // switching test relies on it when it pairs texts with windows by index.
    std::vector<QWidget*> windows() const {
        return {windows_.mainfrm.get(), windows_.mainissuefrm.get(), windows_.subissuefrm.get(),
                windows_.settingfrm.get()};
    }

    const TLangCore core_{QString()};
    QTemporaryDir programFolder_;
    widgets::RecordingDesktopServices services_;
    app::ApplicationWindows windows_;
};

void LanguageFilesTest::init() {
    QVERIFY(programFolder_.isValid());
    windows_ = app::createApplicationWindows(programFolder_.path() + u'/', services_);
}

void LanguageFilesTest::cleanup() {
    // The windows go before the folder is reset, so the reset has no window left to work on. The
    // core serves all tests, and without the reset the next one would start with a language
    // loaded.
    windows_ = app::ApplicationWindows();
    GetLangCore()->SetLangsDir(QString());
}

void LanguageFilesTest::everyVisibleTextIsNamedInEnglish() {
    const TLangIniFile english(kLanguageFolder + kEnglish + ".lng");
    QStringList missing;
    QStringList unnamed;
    for (QWidget* window : windows()) {
        const QString section = QLatin1String(window->metaObject()->className());
        for (const WindowText& text : windowTexts(window, unnamed)) {
            // The control character is the default for a missing key. It keeps such a key apart
            // from one whose value is empty.
            const QString value = english.ReadString(section, text.key, QStringLiteral("\x01"));
            const QString design = text.read();
            // A key ending in .Strings holds a list and is joined just as windowTexts joined it.
            // Other values are decoded from their quoted notation before the comparison.
            const QString given = value == QStringLiteral("\x01") ? QString()
                                  : text.key.endsWith(QLatin1String(".Strings"))
                                      ? readStringListNotation(value).join(u'|')
                                      : decodeValueNotation(value, cp1252);
            if (given != design) {
                missing << QStringLiteral("[%1] %2=%3").arg(section, text.key, design);
            }
        }
    }
    // Listed in full: a failure message is cut after a few lines.
    for (const QString& line : missing) {
        qWarning().noquote() << "langEnglish.lng lacks or differs on:" << line;
    }
    QVERIFY2(missing.isEmpty(), "langEnglish.lng does not name every visible text; see above");
    QVERIFY2(unnamed.isEmpty(),
             qPrintable("texts on controls without a name:\n" + unnamed.join(u'\n')));
}

void LanguageFilesTest::everyKeyReachesAControlAndApplies_data() {
    QTest::addColumn<QString>("language");
    // One row per file, so a failure names the language and the others still run.
    for (const QString& language : shippedLanguages()) {
        QTest::newRow(qPrintable(language)) << language;
    }
}

void LanguageFilesTest::everyKeyReachesAControlAndApplies() {
    QFETCH(QString, language);
    // The grids have columns only while their tables are open: the main
    // window's with a database, the settings dialog's while it shows.
    const QString folder = programFolder_.path() + u'/';
    browser::testing::writeMainTable(folder + "Maindb.dbf", {});
    browser::testing::writeSubTable(folder + "Subdb.dbf", {});
    browser::testing::writeTable(folder + "status.dbf", store::status_table::kFields, {});
    windows_.mainfrm->issueBrowser().reopenDatabase(folder + "Maindb.dbf");
    windows_.settingfrm->show();

    const TLangIniFile file(kLanguageFolder + language + ".lng");
    QStringList problems;
    for (const QString& section : file.Sections()) {
        if (section.compare(kProgramTexts, Qt::CaseInsensitive) == 0) {
            for (const QString& key : file.ReadSection(section)) {
                const bool known = std::any_of(store::texts::kAll.begin(), store::texts::kAll.end(),
                                               [&key](const store::ProgramText* text) {
                                                   return key.compare(QLatin1String(text->name),
                                                                      Qt::CaseInsensitive) == 0;
                                               });
                if (!known) {
                    problems
                        << QStringLiteral("[%1] %2 is no text of the program").arg(section, key);
                }
                if (decodeValueNotation(file.ReadString(section, key), cp1252).isEmpty()) {
                    problems << QStringLiteral("[%1] %2 gives an empty text").arg(section, key);
                }
            }
            continue;
        }
        QWidget* window = nullptr;
        for (QWidget* candidate : windows()) {
            if (section.compare(QLatin1String(candidate->metaObject()->className()),
                                Qt::CaseInsensitive) == 0) {
                window = candidate;
            }
        }
        if (window == nullptr) {
            problems << "a section for no window: " + section;
            continue;
        }
        for (const QString& key : file.ReadSection(section)) {
            bool reached = false;
            ReachTarget::texts().clear();
            ReachTarget target(qtFormTarget(*window), reached);
            try {
                applyPropertyPath(target, key, file.ReadString(section, key), cp1252);
            } catch (const std::exception& failure) {
                problems << QStringLiteral("[%1] %2 refused: %3").arg(section, key, failure.what());
                continue;
            }
            if (!reached) {
                problems << QStringLiteral("[%1] %2 reaches no control").arg(section, key);
            }
            for (const QString& text : ReachTarget::texts()) {
                if (text.isEmpty()) {
                    problems << QStringLiteral("[%1] %2 gives an empty text").arg(section, key);
                }
            }
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void LanguageFilesTest::englishGivesEveryProgramTextAsTheProgramWritesIt() {
    const TLangIniFile english(kLanguageFolder + kEnglish + ".lng");
    QStringList differing;
    for (const store::ProgramText* text : store::texts::kAll) {
        const QString name = QLatin1String(text->name);
        const QString given = decodeValueNotation(english.ReadString(kProgramTexts, name), cp1252);
        if (given != QString::fromUtf8(text->english)) {
            differing << QStringLiteral("%1='%2' where the program writes '%3'")
                             .arg(name, given, QString::fromUtf8(text->english));
        }
    }
    QVERIFY2(differing.isEmpty(), qPrintable(differing.join(u'\n')));
}

void LanguageFilesTest::everyLanguageNamesTheKeysOfEnglish_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : shippedLanguages()) {
        if (language != kEnglish) {
            QTest::newRow(qPrintable(language)) << language;
        }
    }
}

void LanguageFilesTest::everyLanguageNamesTheKeysOfEnglish() {
    QFETCH(QString, language);
    const TLangIniFile english(kLanguageFolder + kEnglish + ".lng");
    const TLangIniFile other(kLanguageFolder + language + ".lng");
    const auto keys = [](const TLangIniFile& file) {
        std::set<QString> all;
        for (const QString& section : file.Sections()) {
            for (const QString& key : file.ReadSection(section)) {
                // Lower-cased on both sides, so spelling and order of keys may differ between
                // files. The sections themselves are compared exactly and in order below.
                all.insert(section.toLower() + u'/' + key.toLower());
            }
        }
        return all;
    };
    QCOMPARE(other.Sections(), english.Sections());
    const std::set<QString> expected = keys(english);
    const std::set<QString> given = keys(other);
    QStringList lacking;
    QStringList extra;
    // set_difference needs both ranges sorted the same way, which two sets of the same type
    // provide. One call finds what the language lacks, the other what it has beyond English.
    std::set_difference(expected.begin(), expected.end(), given.begin(), given.end(),
                        std::back_inserter(lacking));
    std::set_difference(given.begin(), given.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    QVERIFY2(lacking.isEmpty(), qPrintable("lacks " + lacking.join(u' ')));
    QVERIFY2(extra.isEmpty(), qPrintable("has beyond English " + extra.join(u' ')));
}

void LanguageFilesTest::switchingLanguagesTranslatesAllFourWindowsAndEnglishRestoresThem_data() {
    // Takes the same rows, which leave out English: its texts equal the design, so nothing would
    // change.
    everyLanguageNamesTheKeysOfEnglish_data();
}

void LanguageFilesTest::switchingLanguagesTranslatesAllFourWindowsAndEnglishRestoresThem() {
    QFETCH(QString, language);
    QStringList unnamed;
    std::vector<std::vector<WindowText>> texts;
    std::vector<QStringList> design;
    for (QWidget* window : windows()) {
        // Collected before any language is loaded, so the values read here are the design texts.
        // The names of unnamed controls are ignored here, as another test checks them.
        texts.push_back(windowTexts(window, unnamed));
        QStringList values;
        for (const WindowText& text : texts.back()) {
            values << text.read();
        }
        design.push_back(values);
    }
    const auto current = [&](std::size_t window) {
        QStringList values;
        for (const WindowText& text : texts[window]) {
            values << text.read();
        }
        return values;
    };

    translation::TLangManager& manager = windows_.mainfrm->lngmanager;
    // Choosing the folder already selects a language, as there was none before. The next call then
    // sets the one under test.
    manager.SetLangsDir(kLanguageFolder);
    manager.SetCurrentLang(language);
    // An unknown name is ignored without an error, so this confirms that the switch took place.
    QCOMPARE(manager.CurrentLang(), language);
    for (std::size_t i = 0; i < design.size(); ++i) {
        // Most words differ between languages; a window whose texts all
        // stayed was not translated.
        const QStringList translated = current(i);
        int changed = 0;
        for (qsizetype j = 0; j < translated.size(); ++j) {
            changed += translated[j] != design[i][j] ? 1 : 0;
        }
        // More than half of the texts must differ: of 10 texts, 6 changes pass and 5 do not. A
        // window without any text fails as well.
        QVERIFY2(changed * 2 > translated.size(),
                 qPrintable(QStringLiteral("%1: only %2 of %3 texts translated")
                                .arg(QLatin1String(windows()[i]->metaObject()->className()))
                                .arg(changed)
                                .arg(translated.size())));
    }
    // The window hands out this caption separately from the label, and both must follow the
    // language.
    QCOMPARE(windows_.mainissuefrm->subjectCaption(), windows_.mainissuefrm->subjectlbl->text());

    manager.SetCurrentLang(kEnglish);
    for (std::size_t i = 0; i < design.size(); ++i) {
        // Going back works only because English names every text. A key it lacked would keep the
        // wording of the other language.
        QCOMPARE(current(i), design[i]);
    }
}

// Creates the application object that widgets need and runs the slots. The generated file must be
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(LanguageFilesTest)
#include "language_files_qtest.moc"

/*
 * Applies property keys, as language files write them, to a form of real widgets and reads the
 * widgets back. Most tests hand a key and a value straight to applyPropertyPath through the target
 * that qtFormTarget makes; the last one takes the whole way from a file on disk through the
 * language core and manager to the form. The tests build a fresh form each time, so no change
 * leaks from one row into the next.
 */
#include "translation/property_path.h"
#include "translation/qt_form_translator.h"
#include "translation/qt_property_target.h"
#include "translation/tlangcore.h"
#include "translation/tlangmanager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace quorvel::translation;

// A form with one control of each kind that language files name.
class Tpathfrm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList messages MEMBER messages)
  public:
    // The object names set here are the first step of most keys, and the class name is the section
    // name in the language file of the last test. Renaming either breaks the keys.
    Tpathfrm() {
        setWindowTitle("design");
        auto* layout = new QVBoxLayout(this);
        // Adding to the layout also makes the form the widget's parent, so the form owns it and it
        // can be found among the form's children.
        const auto add = [&](QWidget* widget, const char* name) {
            widget->setObjectName(QLatin1String(name));
            layout->addWidget(widget);
        };
        add(btn_open = new QPushButton("Open"), "btn_open");
        add(fieldlist = new QComboBox, "fieldlist");
        fieldlist->addItems({"VERSION", "COMPONENT", "SUBJECT"});
        // A filled box starts at index 0. Starting from 1 lets a test tell a choice that was kept
        // from one that was reset.
        fieldlist->setCurrentIndex(1);
        add(maingrid = new QTableView, "maingrid");
        // The view does not take ownership of a model set on it, so the grid is passed as the
        // model's parent.
        auto* model = new QStandardItemModel(2, 3, maingrid);
        model->setHorizontalHeaderLabels({"ISSUEID", "PRODUCT", "STATUS"});
        maingrid->setModel(model);
        add(group = new QGroupBox("PRODUCTS"), "group");
        auto* groupLayout = new QVBoxLayout(group);
        products = new QListWidget(group);
        products->setObjectName("products");
        // Equal to the group's title on purpose: accessibleNamesFollowTheCaptions expects this
        // name to change with that title. The label and its buddy, and the tool button and its
        // tool tip, start as equal pairs for the same reason.
        products->setAccessibleName("PRODUCTS");
        groupLayout->addWidget(products);
        add(label = new QLabel("Subject"), "lbl");
        add(edit = new QLineEdit, "edit");
        label->setBuddy(edit);
        edit->setAccessibleName("Subject");
        add(hinted = new QToolButton, "hinted");
        hinted->setToolTip("Add");
        hinted->setAccessibleName("Add");
        add(check = new QCheckBox("Automatic"), "check");
        add(memo = new QPlainTextEdit, "memo");
        add(tabs = new QTabWidget, "tabs");
        // The tab widget puts its pages into an inner stack, so the page is not a direct child of
        // tabs, yet the key tabs.langtab.Caption has to reach its tab.
        auto* page = new QWidget;
        page->setObjectName("langtab");
        tabs->addTab(page, "Language");
        add(status = new QStatusBar, "sb_panel");
        // The empty middle panel still counts as a position, which makes SUB number 2 and not 1.
        for (const char* text : {"MAIN", "", "SUB"}) {
            auto* panel = new QLabel(QLatin1String(text), status);
            status->addPermanentWidget(panel);
        }
        menu = new QMenu(this);
        menu->setObjectName("mainpopup");
        menu->addAction("Add")->setObjectName("Add1");
        messages << "Last used database can not be found";
        // The width must differ from the 320 that otherKindsOfProperty sets, or that check would
        // pass without any change.
        resize(400, 600);
    }

    // The widgets belong to the form through their parents. These pointers only give the tests
    // access, must not be deleted and end with the form.
    QPushButton* btn_open;
    QComboBox* fieldlist;
    QTableView* maingrid;
    QGroupBox* group;
    QListWidget* products;
    QLabel* label;
    QLineEdit* edit;
    QToolButton* hinted;
    QCheckBox* check;
    QPlainTextEdit* memo;
    QTabWidget* tabs;
    QStatusBar* status;
    QMenu* menu;
    // Exposed as a meta-object property, so a key can find it by name although it is no widget.
    QStringList messages;
};

namespace {

QChar latin1(unsigned char code) {
    return QChar(code);
}

QString header(const QTableView* grid, int column) {
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    return texts;
}

// Keeps the panels in order and the empty ones in place, so a position in the list is the index a
// key uses.
QStringList panels(const QStatusBar* bar) {
    QStringList texts;
    for (const QLabel* panel : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        texts << panel->text();
    }
    return texts;
}

// Everything a key might touch, so a test sees what changed and what not.
QStringList snapshot(const Tpathfrm& form) {
    // Only what is listed here is compared. A new row for a key that leads nowhere needs the
    // property it might hit by mistake added to this list. Joining the items with a bar makes
    // their number and order part of the comparison.
    return QStringList{form.windowTitle(),
                       form.btn_open->text(),
                       form.btn_open->toolTip(),
                       items(form.fieldlist).join(u'|'),
                       QString::number(form.fieldlist->currentIndex()),
                       QString::number(form.width())}
           << header(form.maingrid, 0) << header(form.maingrid, 1) << header(form.maingrid, 2)
           << panels(form.status) << form.group->title() << form.messages;
}

}  // namespace

// Qt Test calls a slot once for each row that the slot of the same name ending in _data has added,
// and calls slots without such a partner once.
class PropertyPathsTest : public QObject {
    Q_OBJECT

  private slots:
    void textsReachTheirControls_data();
    void textsReachTheirControls();
    void otherKindsOfProperty();
    void keysThatLeadNowhereChangeNothing_data();
    void keysThatLeadNowhereChangeNothing();
    void accessibleNamesFollowTheCaptions();
    void refusedValuesArePassedOverByTheTranslator();
};

using Probe = QString (*)(const Tpathfrm&);

void PropertyPathsTest::textsReachTheirControls_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The probe travels as void*, a type the test data can hold, and is cast back to Probe before
    // the call. That works only for lambdas without captures, as no others convert to a plain
    // function pointer.
    QTest::addColumn<void*>("probe");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const char* key, const char* value, Probe probe,
                        const QString& expected) {
        QTest::newRow(name) << QString::fromLatin1(key) << QString::fromLatin1(value)
                            << reinterpret_cast<void*>(probe) << expected;
    };
    row(
        "form caption", "Caption", "'Issues'", [](const Tpathfrm& f) { return f.windowTitle(); },
        "Issues");
    // The codes 13 and 10 become a carriage return and a line feed, and the ampersand of the
    // shortcut stays in the text.
    row(
        "button caption", "btn_open.Caption", "'&Open'#13#10'database'",
        [](const Tpathfrm& f) { return f.btn_open->text(); }, "&Open\r\ndatabase");
    row(
        "names in any case", "BTN_OPEN.caption", "'Open'",
        [](const Tpathfrm& f) { return f.btn_open->text(); }, "Open");
    row(
        "hint", "btn_open.Hint", "'Opens a database'",
        [](const Tpathfrm& f) { return f.btn_open->toolTip(); }, "Opens a database");
    row(
        "list items", "fieldlist.Items.Strings", "'VERSION','COMPONENT'",
        [](const Tpathfrm& f) { return items(f.fieldlist).join(u'|'); }, "VERSION|COMPONENT");
    // The index is kept, not the text: 1 pointed at COMPONENT and points at B in the new list.
    row(
        "list items keep the choice", "fieldlist.Items.Strings", "'A','B','C'",
        [](const Tpathfrm& f) { return f.fieldlist->currentText(); }, "B");
    // Indexes count from 0, so this is the third column, STATUS.
    row(
        "grid column title", "maingrid.Columns.Items(2).Title.Caption", "'Status'",
        [](const Tpathfrm& f) { return header(f.maingrid, 2); }, "Status");
    row(
        "status bar panel", "sb_panel.Panels.Items(2).Text", "'SUBS'",
        [](const Tpathfrm& f) { return panels(f.status).join(u'|'); }, "MAIN||SUBS");
    row(
        "group title", "group.Caption", "'Products'",
        [](const Tpathfrm& f) { return f.group->title(); }, "Products");
    row(
        "label", "lbl.Caption", "'Betreff'", [](const Tpathfrm& f) { return f.label->text(); },
        "Betreff");
    row(
        "text box", "edit.Text", "'typed'", [](const Tpathfrm& f) { return f.edit->text(); },
        "typed");
    // Each entry of the list becomes a line of its own.
    row(
        "memo lines", "memo.Lines.Strings", "'one','two'",
        [](const Tpathfrm& f) { return f.memo->toPlainText(); }, "one\ntwo");
    row(
        "tab page", "langtab.Caption", "'Sprache'",
        [](const Tpathfrm& f) { return f.tabs->tabText(0); }, "Sprache");
    row(
        "tab page as a child control", "tabs.langtab.Caption", "'Langue'",
        [](const Tpathfrm& f) { return f.tabs->tabText(0); }, "Langue");
    row(
        "child control of a group", "group.products.Hint", "'All products'",
        [](const Tpathfrm& f) { return f.products->toolTip(); }, "All products");
    // The entry is found by its own object name, with no step for the menu that holds it.
    row(
        "menu entry", "Add1.Caption", "'Neu'",
        [](const Tpathfrm& f) { return f.menu->actions().value(0)->text(); }, "Neu");
    row(
        "the form's own string list", "messages.Strings", "'Datenbank fehlt'",
        [](const Tpathfrm& f) { return f.messages.join(u'|'); }, "Datenbank fehlt");
    row(
        "the rest after a text property is not looked at", "btn_open.Caption.Font", "'Go'",
        [](const Tpathfrm& f) { return f.btn_open->text(); }, "Go");
    // The value decodes to an empty text, and that text is still applied: the design caption Open
    // is lost. Only a key that leads nowhere leaves the control as it was.
    row(
        "broken notation gives the empty text", "btn_open.Caption", "'Open'x",
        [](const Tpathfrm& f) { return f.btn_open->text(); }, "");
}

void PropertyPathsTest::textsReachTheirControls() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(void*, probe);
    QFETCH(QString, expected);
    Tpathfrm form;
    // The temporary target lives until the end of this statement, long enough for the call. It
    // works on the form, which therefore has to be created first.
    applyPropertyPath(*qtFormTarget(form), key, value, latin1);
    QCOMPARE(reinterpret_cast<Probe>(probe)(form), expected);
}

void PropertyPathsTest::otherKindsOfProperty() {
    Tpathfrm form;
    auto target = qtFormTarget(form);
    // All keys go to one form, so each must touch a property that no other entry changes. Hiding
    // and widening use different columns because a hidden column reports a width of 0.
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Width", "$140"},
             {"btn_open.Enabled", "False"},
             {"check.Checked", "true"},
             {"btn_open.Font.Style", "[fsBold,fsItalic]"},
             {"lbl.Alignment", "taCenter"},
             {"fieldlist.ItemIndex", "2"},
             {"maingrid.Columns.Items(0).Visible", "False"},
             {"maingrid.Columns.Items(1).Width", "77"}}) {
        applyPropertyPath(*target, QLatin1String(key), QLatin1String(value), latin1);
    }
    // $140 is hexadecimal: 256 + 64 = 320.
    QCOMPARE(form.width(), 320);
    QVERIFY(!form.btn_open->isEnabled());
    QVERIFY(form.check->isChecked());
    QVERIFY(form.btn_open->font().bold());
    QVERIFY(form.btn_open->font().italic());
    // A label's alignment also holds a vertical flag, which the mask removes before the
    // comparison.
    QCOMPARE(form.label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(form.fieldlist->currentIndex(), 2);
    QVERIFY(form.maingrid->isColumnHidden(0));
    QCOMPARE(form.maingrid->columnWidth(1), 77);
}

void PropertyPathsTest::keysThatLeadNowhereChangeNothing_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("missing component") << "btn_close.Caption";
    QTest::newRow("missing property") << "btn_open.Colour";
    // Items is a string list and is reached only through Strings. Unlike the rest after a caption,
    // a wrong step here is not passed over.
    QTest::newRow("string list without Strings") << "fieldlist.Items.Text";
    // The grid has three columns, 0 to 2, so 3 is the first index outside.
    QTest::newRow("column out of range") << "maingrid.Columns.Items(3).Title.Caption";
    QTest::newRow("item without an index") << "maingrid.Columns.Items.Title.Caption";
    QTest::newRow("panel out of range") << "sb_panel.Panels.Items(3).Text";
    // The steps group and products both exist; the path fails only at x.
    QTest::newRow("a control that is not a direct child") << "group.products.x.Caption";
    QTest::newRow("empty path") << "";
}

void PropertyPathsTest::keysThatLeadNowhereChangeNothing() {
    QFETCH(QString, key);
    Tpathfrm form;
    const QStringList before = snapshot(form);
    // The value is well formed, so the key alone can be the reason that nothing changes.
    applyPropertyPath(*qtFormTarget(form), key, QStringLiteral("'changed'"), latin1);
    QCOMPARE(snapshot(form), before);
}

void PropertyPathsTest::accessibleNamesFollowTheCaptions() {
    Tpathfrm form;
    auto target = qtFormTarget(form);
    applyPropertyPath(*target, "group.Caption", "'PRODUKTE'", latin1);
    // The ampersand only marks the shortcut and must not end up in the accessible name of the
    // buddy.
    applyPropertyPath(*target, "lbl.Caption", "'&Betreff'", latin1);
    applyPropertyPath(*target, "hinted.Hint", "'Neu'", latin1);
    QCOMPARE(form.products->accessibleName(), QStringLiteral("PRODUKTE"));
    QCOMPARE(form.edit->accessibleName(), QStringLiteral("Betreff"));
    QCOMPARE(form.hinted->accessibleName(), QStringLiteral("Neu"));
}

void PropertyPathsTest::refusedValuesArePassedOverByTheTranslator() {
    QTemporaryDir dir;
    QFile file(dir.path() + "/Deutsch.lng");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The index 7 lies beyond the three items, and Maybe is no truth value. The valid caption
    // comes last, so it arrives only if the refused lines before it do not stop the translation.
    // Its literal is split after \xD6 because the f's that follow would otherwise be read as more
    // hex digits.
    file.write(
        "[Tpathfrm]\n"
        "btn_open.Width=-5\n"
        "btn_open.Visible=Maybe\n"
        "fieldlist.ItemIndex=7\n"
        "btn_open.Font.Style=[fsShadow]\n"
        "maingrid.Columns.Items(0).Width=$FFFFFF\n"
        "btn_open.Caption='\xD6"
        "ffnen'\n");
    // Closing writes out the buffered text, which has to be on disk before the core reads the
    // folder.
    file.close();
    // Nothing below uses this name again, but it is the only object told where the language file
    // is, so it has to stay, and stay ahead of the manager and the form.
    TLangCore core(dir.path());
    TLangManager manager;
    Tpathfrm form;
    // Taken before the translator is attached, as the reference for the refused width of -5.
    const int width = form.btn_open->width();
    attachTranslator(form, manager);
    QCOMPARE(form.btn_open->text(), QStringLiteral("\u00D6ffnen"));
    QCOMPARE(form.btn_open->width(), width);
    // The form is never shown, so isVisible would be false in any case. isHidden is true only for
    // a button that was itself hidden.
    QVERIFY(!form.btn_open->isHidden());
    QCOMPARE(form.fieldlist->currentIndex(), 1);
    QVERIFY(!form.btn_open->font().strikeOut());
}

QTEST_MAIN(PropertyPathsTest)
#include "property_paths_qtest.moc"

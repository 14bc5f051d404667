// Every shipped language, every window as the user sees it: no caption is
// cut off, no two controls overlap, and no dialog is taller or wider than a
// 1366 x 768 screen.

#include "app/application_windows.h"
#include "app/bar_button.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "settings/tsettingfrm.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/tlangcore.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace quorvel;

namespace {

// The build supplies the folder as a string literal, which the compiler joins with the slash.
const QString kLanguageFolder = QStringLiteral(QUORVEL_LANGUAGE_SOURCE_DIR "/");
constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
// Room the desktop takes above a dialog for its title bar.
constexpr int kTitleBarAllowance = 40;

// Captions without a letter, such as "..." or a lone digit, are left out of the size checks for
// buttons, plain labels and group boxes.
bool hasLetter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

QString nameOf(const QWidget* widget) {
    return QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()),
                                       widget->objectName());
}

// Gives one line such as "QLabel longlbl 'Text' needs 210x16, shown 40x20", enough to find the
// widget without a debugger.
QString tooSmall(const QWidget* widget, const QString& text, QSize needed) {
    return QStringLiteral("%1 '%2' needs %3x%4, shown %5x%6")
        .arg(nameOf(widget), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(widget->width())
        .arg(widget->height());
}

// Both directions must fit, and an exact match counts as fitting.
bool fits(QSize needed, QSize shown) {
    return needed.width() <= shown.width() && needed.height() <= shown.height();
}

// A button of the main window's bar wraps its caption: it fits when the
// wrapped lines fit into the button's contents, the longest word included.
QString checkWrappedButton(const app::BarButton* button) {
    QStyleOptionButton option;
    // Copies the button's size, state and font data into the option but not its caption, which is
    // set separately. The style then works out the room left inside the frame.
    option.initFrom(button);
    option.text = button->text();
    const QRect area =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // Lines break only between words, so a word wider than the area makes the result wider than
    // the area, and the comparison below catches it. The mnemonic flag keeps the ampersand of a
    // shortcut from being measured as a character.
    const QRect text = button->fontMetrics().boundingRect(
        area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, button->text());
    if (fits(text.size(), area.size())) {
        return {};
    }
    return QStringLiteral("%1 '%2' wraps to %3x%4 in %5x%6")
        .arg(nameOf(button), button->text())
        .arg(text.width())
        .arg(text.height())
        .arg(area.width())
        .arg(area.height());
}

// The captions of one visible widget that the widget cannot show whole.
QString checkCaption(const QWidget* widget) {
    // Asked first, because the general button check below compares with the size hint and knows
    // nothing of wrapped lines.
    if (const auto* button = qobject_cast<const app::BarButton*>(widget)) {
        return checkWrappedButton(button);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return hasLetter(button->text()) && !fits(button->sizeHint(), button->size())
                   ? tooSmall(button, button->text(), button->sizeHint())
                   : QString();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // A wrapping label adapts to its width, so only the height it needs at that width can be
        // too large.
        if (label->wordWrap()) {
            const int height = label->heightForWidth(label->width());
            return height > label->height()
                       ? tooSmall(label, label->text(), QSize(label->width(), height))
                       : QString();
        }
        return hasLetter(label->text()) && !fits(label->sizeHint(), label->size())
                   ? tooSmall(label, label->text(), label->sizeHint())
                   : QString();
    }
    // Only the width is compared, since the title is a single line along the top edge.
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return hasLetter(group->title()) && group->minimumSizeHint().width() > group->width()
                   ? tooSmall(group, group->title(), group->minimumSizeHint())
                   : QString();
    }
    if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
        // A tab bar narrower than its tabs elides their captions or scrolls.
        const QTabBar* bar = tabs->tabBar();
        return bar->sizeHint().width() > tabs->width()
                   ? tooSmall(tabs, QStringLiteral("tabs"), bar->sizeHint())
                   : QString();
    }
    // Other kinds of widget, such as line edits and combo boxes, count as having no caption to
    // check.
    return {};
}

// Qt gives internal helper widgets names that begin with qt_; those and unnamed widgets are left
// out. Visibility also depends on the parents, so nothing counts as a control until the window is
// shown.
bool isControl(const QWidget* widget) {
    return widget->isVisible() && !widget->objectName().isEmpty() &&
           !widget->objectName().startsWith(QLatin1String("qt_"));
}

// Named controls of one parent that cover each other. Pages of a stack share
// their place by design.
QStringList overlaps(const QWidget* parent) {
    if (qobject_cast<const QStackedWidget*>(parent) != nullptr) {
        return {};
    }
    // Geometry is relative to the parent, so only the rectangles of siblings can be compared
    // directly.
    QList<QWidget*> controls = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    controls.removeIf([](const QWidget* widget) { return !isControl(widget); });
    QStringList found;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // Starting after i reports each pair once and never compares a control with itself.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            // Touching edges do not count: a control at x 0 with width 40 ends at pixel 39, and a
            // neighbour starting at 40 passes.
            if (controls[i]->geometry().intersects(controls[j]->geometry())) {
                found << QStringLiteral("%1 overlaps %2")
                             .arg(nameOf(controls[i]), nameOf(controls[j]));
            }
        }
    }
    return found;
}

// Collects the cut captions and overlaps of everything visible in the window. The window must have
// been through settle first, as hidden widgets are skipped.
QStringList faultsOf(QWidget* window) {
    QStringList faults;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // The search returns only descendants. Without the window itself, overlaps between its own
    // direct children would go unseen.
    widgets.prepend(window);
    for (const QWidget* widget : widgets) {
        // Leaves out pages that are not open, and menus or dialogs that are children of the window
        // but windows of their own.
        if (!widget->isVisible() || (widget != window && widget->isWindow())) {
            continue;
        }
        const QString cut = checkCaption(widget);
        if (!cut.isEmpty()) {
            faults << cut;
        }
        faults << overlaps(widget);
    }
    return faults;
}

// Shows the window and lets pending layout work finish, so that sizes are final when they are
// measured. A failed QVERIFY returns from this helper only; the test is marked as failed but the
// caller runs on.
void settle(QWidget* window) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
}

}  // namespace

class WindowTextFitsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void everyCaptionShowsWhole_data();
    void everyCaptionShowsWhole();
    void theCheckSeesACutCaption();
    void statusPanelsWidenForTheirCaptionOnly();

  private:
    const translation::TLangCore core_{QString()};
    QTemporaryDir programFolder_;
    widgets::RecordingDesktopServices services_;
    app::ApplicationWindows windows_;
};

// Runs before every test and every data row, so each starts with newly built windows. The
// temporary folder is shared by all of them.
void WindowTextFitsTest::init() {
    QVERIFY(programFolder_.isValid());
    windows_ = app::createApplicationWindows(programFolder_.path() + u'/', services_);
}

void WindowTextFitsTest::cleanup() {
    // The old windows are released first, so none of them is around when the folder changes. The
    // folder then returns to the value core_ was built with and does not carry over into the next
    // row.
    windows_ = app::ApplicationWindows();
    translation::GetLangCore()->SetLangsDir(QString());
}

void WindowTextFitsTest::everyCaptionShowsWhole_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    // The main window also at the smallest size its layout lets the user
    // drag it to.
    QTest::addColumn<bool>("smallest");
    const QStringList windows{"Tmainfrm", "Tmainissuefrm", "Tsubissuefrm", "Tsettingfrm"};
    for (const QString& file :
         QDir(kLanguageFolder).entryList({"*.lng"}, QDir::Files, QDir::Name)) {
        for (const QString& window : windows) {
            // Drops the ending: Deutsch.lng becomes Deutsch, the name the manager is asked for.
            // With the extra row for the main window each language has five rows.
            const QString language = file.chopped(4);
            QTest::newRow(qPrintable(language + u' ' + window)) << language << window << false;
            if (window == QLatin1String("Tmainfrm")) {
                QTest::newRow(qPrintable(language + u' ' + window + QStringLiteral(" smallest")))
                    << language << window << true;
            }
        }
    }
}

void WindowTextFitsTest::everyCaptionShowsWhole() {
    QFETCH(QString, language);
    QFETCH(QString, window);
    QFETCH(bool, smallest);
    translation::TLangManager& manager = windows_.mainfrm->lngmanager;
    // The folder has to be set before a language in it can be chosen.
    manager.SetLangsDir(kLanguageFolder);
    manager.SetCurrentLang(language);
    // Without this check a language that was not taken would let the test measure the previous
    // texts and pass for the wrong reason.
    QCOMPARE(manager.CurrentLang(), language);

    QWidget* shown = nullptr;
    for (QWidget* candidate :
         std::initializer_list<QWidget*>{windows_.mainfrm.get(), windows_.mainissuefrm.get(),
                                         windows_.subissuefrm.get(), windows_.settingfrm.get()}) {
        // The row names the window by its class, since the windows themselves exist only once init
        // has run.
        if (QLatin1String(candidate->metaObject()->className()) == window) {
            shown = candidate;
        }
    }
    QVERIFY(shown != nullptr);
    settle(shown);
    if (smallest) {
        // The new size reaches the controls through the layout, so events are processed before
        // anything is measured.
        shown->resize(shown->minimumSizeHint());
        QCoreApplication::processEvents();
    }

    QStringList faults;
    if (shown == windows_.settingfrm.get()) {
        // Every page in turn, as the user opens them.
        QTabWidget* pages = windows_.settingfrm->set_tabs;
        // Only the open page is visible to faultsOf, so each page has to be brought forward and
        // laid out. The tab's caption in front of a fault tells where it was found.
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (const QString& fault : faultsOf(shown)) {
                faults << pages->tabText(page) + QStringLiteral(": ") + fault;
            }
        }
    } else {
        faults = faultsOf(shown);
    }
    if (shown != windows_.mainfrm.get()) {
        const QSize frame = shown->frameGeometry().size();
        // The height limit is 768 - 40 = 728. The main window is exempt from this check.
        if (frame.width() > kScreenWidth || frame.height() > kScreenHeight - kTitleBarAllowance) {
            faults << QStringLiteral("%1x%2 is larger than the screen")
                          .arg(frame.width())
                          .arg(frame.height());
        }
    }
    // Unnamed widgets of one class with the same text and sizes produce identical lines; one is
    // enough.
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The check itself must see a caption that is cut and controls that overlap,
// or a pass above says nothing.
void WindowTextFitsTest::theCheckSeesACutCaption() {
    QWidget window;
    auto* label = new QLabel(QStringLiteral("A caption far too long for its place"), &window);
    // The name is needed, as overlaps ignores unnamed widgets.
    label->setObjectName(QStringLiteral("longlbl"));
    label->setGeometry(0, 0, 40, 20);
    auto* button = new app::BarButton(QStringLiteral("Unbreakablylongcaption"), &window);
    button->setObjectName(QStringLiteral("barbtn"));
    // The label covers x 0 to 39 and the button starts at 30, so they share ten columns. There is
    // no layout in this window to move them apart.
    button->setGeometry(30, 0, 60, 40);
    settle(&window);
    const QString faults = faultsOf(&window).join(u'\n');
    QVERIFY2(faults.contains(QLatin1String("longlbl")), qPrintable(faults));
    QVERIFY2(faults.contains(QLatin1String("barbtn")), qPrintable(faults));
    QVERIFY2(faults.contains(QLatin1String("overlaps")), qPrintable(faults));

    // The counter-check: the label gets exactly the size it asks for and the button starts 4
    // pixels after it, wide enough for its new caption. A check that always reported something
    // would fail here.
    label->setGeometry(0, 0, label->sizeHint().width(), label->sizeHint().height());
    button->setGeometry(label->width() + 4, 0, 300, 40);
    button->setText(QStringLiteral("Two words"));
    QCoreApplication::processEvents();
    QVERIFY2(faultsOf(&window).isEmpty(), qPrintable(faultsOf(&window).join(u'\n')));
}

// The status bar's panels keep their design width for short captions and
// widen for longer ones, translated or set by the program, so that none is
// cut; a language file's width stays the narrowest the panel gets.
void WindowTextFitsTest::statusPanelsWidenForTheirCaptionOnly() {
    Tmainfrm& window = *windows_.mainfrm;
    settle(&window);
    // Panels count from 1 here but from 0 in language keys: this is the one that Items(0)
    // addresses below.
    QLabel* main = window.statusPanel(1);
    QLabel* position = window.statusPanel(2);
    QCOMPARE(main->width(), 50);
    QCOMPARE(position->width(), 100);

    main->setText(QStringLiteral("A LONG CAPTION"));
    position->setText(QStringLiteral("1000000 / 1000000 / 1000000"));
    QCoreApplication::processEvents();
    QVERIFY(main->width() > 50);
    QVERIFY(fits(main->sizeHint(), main->size()));
    QVERIFY(fits(position->sizeHint(), position->size()));

    // A short caption must bring the panel back to 50, which shows that it follows the text both
    // ways and does not only grow.
    main->setText(QStringLiteral("M"));
    QCoreApplication::processEvents();
    QCOMPARE(main->width(), 50);

    QFile file(programFolder_.path() + QStringLiteral("/Wide.lng"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Tmainfrm]\r\nsb_panel.Panels.Items(0).Width=80\r\n");
    file.close();
    // Moves the manager to the temporary folder, where the file just written is the language named
    // Wide.
    window.lngmanager.SetLangsDir(programFolder_.path());
    window.lngmanager.SetCurrentLang(QStringLiteral("Wide"));
    QCoreApplication::processEvents();
    // The caption is still M, which fits into 50, so the 80 can only come from the language file.
    QCOMPARE(main->width(), 80);
}

QTEST_MAIN(WindowTextFitsTest)
#include "window_text_fits_qtest.moc"

#include "app/tmainfrm.h"
#include "store/plain_tool_tip.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/tlangcore.h"

#include <QDir>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using quorvel::app::Tmainfrm;
namespace translation = quorvel::translation;

namespace {

// The largest the window may need: it must fit a small desktop screen.
constexpr QSize kLargestMinimum(800, 600);

QString nameOf(const QWidget* widget) {
    return QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()),
                                       widget->objectName());
}

bool isControl(const QWidget* widget, const QWidget* window) {
    return widget->isVisibleTo(window) && !widget->objectName().isEmpty() &&
           !widget->objectName().startsWith(QLatin1String("qt_")) && !widget->isWindow();
}

// The part of a widget its ancestors let show, in the window's coordinates.
QRect shownPart(const QWidget* widget, const QWidget* window) {
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* ancestor = widget->parentWidget();
         ancestor != nullptr && ancestor != window; ancestor = ancestor->parentWidget()) {
        shown &= QRect(ancestor->mapTo(window, QPoint(0, 0)), ancestor->size());
    }
    return shown;
}

bool isAncestor(const QWidget* ancestor, const QWidget* widget) {
    for (const QWidget* parent = widget->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        if (parent == ancestor) {
            return true;
        }
    }
    return false;
}

// Controls that are cut off, empty, or cover one another.
QStringList faultsOf(const QWidget* window) {
    QList<const QWidget*> controls;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (isControl(widget, window)) {
            controls << widget;
        }
    }
    QStringList faults;
    for (const QWidget* control : controls) {
        const QRect whole(control->mapTo(window, QPoint(0, 0)), control->size());
        if (whole.isEmpty()) {
            faults << nameOf(control) + QStringLiteral(" has no size");
        } else if (shownPart(control, window) != whole) {
            faults << nameOf(control) + QStringLiteral(" is cut off");
        }
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget* a = controls[i];
            const QWidget* b = controls[j];
            if (isAncestor(a, b) || isAncestor(b, a)) {
                continue;
            }
            if (shownPart(a, window).intersects(shownPart(b, window))) {
                faults << nameOf(a) + QStringLiteral(" overlaps ") + nameOf(b);
            }
        }
    }
    return faults;
}

}  // namespace

// The main window cannot be made smaller than what shows every control whole,
// in every language, and that size fits a small screen.
class MainWindowMinimumSizeTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void smallestWindowShowsEveryControlWhole_data();
    void smallestWindowShowsEveryControlWhole();
    void theCheckSeesOverlapsAndCutControls();
    void detailLinesShowTheirWholeTextInTheirTip();

  private:
    const translation::TLangCore core_{QString()};
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<quorvel::widgets::RecordingDesktopServices> services_;
    std::unique_ptr<Tmainfrm> window_;
};

void MainWindowMinimumSizeTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    services_ = std::make_unique<quorvel::widgets::RecordingDesktopServices>();
    window_ = std::make_unique<Tmainfrm>(folder_->path() + "/", *services_);
}

void MainWindowMinimumSizeTest::cleanup() {
    window_.reset();
    services_.reset();
    folder_.reset();
    translation::GetLangCore()->SetLangsDir(QString());
}

void MainWindowMinimumSizeTest::smallestWindowShowsEveryControlWhole_data() {
    QTest::addColumn<QString>("language");  // empty: the program's own texts
    QTest::newRow("built-in") << QString();
    const QString folder = QFINDTESTDATA("../../data/language");
    QVERIFY(!folder.isEmpty());
    for (const QString& file : QDir(folder).entryList({"*.lng"}, QDir::Files, QDir::Name)) {
        QTest::newRow(qPrintable(file)) << file.chopped(4);
    }
}

void MainWindowMinimumSizeTest::smallestWindowShowsEveryControlWhole() {
    QFETCH(QString, language);
    if (!language.isEmpty()) {
        window_->lngmanager.SetLangsDir(QFINDTESTDATA("../../data/language") + u'/');
        window_->lngmanager.SetCurrentLang(language);
        QCOMPARE(window_->lngmanager.CurrentLang(), language);
    }
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Dragged as small as it goes.
    window_->resize(1, 1);
    QCoreApplication::processEvents();
    const QSize smallest = window_->size();
    QVERIFY2(smallest.width() <= kLargestMinimum.width() &&
                 smallest.height() <= kLargestMinimum.height(),
             qPrintable(QStringLiteral("%1x%2").arg(smallest.width()).arg(smallest.height())));
    QCOMPARE(window_->minimumSize(), smallest);
    const QStringList faults = faultsOf(window_.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    // The same with the lower panel hidden.
    window_->setLowerPanelShown(false);
    window_->resize(1, 1);
    QCoreApplication::processEvents();
    QVERIFY(window_->width() <= kLargestMinimum.width());
    QVERIFY(window_->height() <= kLargestMinimum.height());
    const QStringList hiddenFaults = faultsOf(window_.get());
    QVERIFY2(hiddenFaults.isEmpty(), qPrintable(hiddenFaults.join(u'\n')));
}

// The check above must see what it looks for, or its pass says nothing.
void MainWindowMinimumSizeTest::theCheckSeesOverlapsAndCutControls() {
    QWidget window;
    auto* panel = new QWidget(&window);
    panel->setObjectName("panel");
    panel->setGeometry(0, 0, 100, 50);
    auto* inside = new QWidget(panel);
    inside->setObjectName("inside");
    inside->setGeometry(10, 10, 20, 20);
    auto* cut = new QWidget(panel);
    cut->setObjectName("cut");
    cut->setGeometry(90, 10, 20, 20);
    auto* over = new QWidget(&window);
    over->setObjectName("over");
    over->setGeometry(20, 20, 30, 30);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList faults = faultsOf(&window);
    QVERIFY2(faults.contains("QWidget cut is cut off"), qPrintable(faults.join(u'\n')));
    QVERIFY2(faults.contains("QWidget inside overlaps QWidget over"),
             qPrintable(faults.join(u'\n')));
    QVERIFY2(faults.contains("QWidget panel overlaps QWidget over"),
             qPrintable(faults.join(u'\n')));
    QVERIFY2(!faults.join(u'\n').contains("panel overlaps QWidget inside"),
             qPrintable(faults.join(u'\n')));
    over->setGeometry(110, 0, 30, 30);
    cut->setGeometry(60, 10, 20, 20);
    QVERIFY2(faultsOf(&window).isEmpty(), qPrintable(faultsOf(&window).join(u'\n')));
}

void MainWindowMinimumSizeTest::detailLinesShowTheirWholeTextInTheirTip() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const QString subject =
        QStringLiteral("Subject: ") + QString(300, u'x') + QStringLiteral(" <b>the end</b>");
    for (QListWidget* lines : {window_->main_disp, window_->sub_disp}) {
        lines->addItem(subject);
        lines->addItem(QStringLiteral("Details: short"));
        QCOMPARE(quorvel::store::textOfPlainToolTip(lines->item(0)->toolTip()), subject);
        QCOMPARE(lines->item(0)->toolTip(), quorvel::store::plainToolTip(subject));
        QCOMPARE(quorvel::store::textOfPlainToolTip(lines->item(1)->toolTip()),
                 QStringLiteral("Details: short"));
        // Cut at the list's edge, not scrolled out of sight.
        QCoreApplication::processEvents();
        QVERIFY(lines->viewport()->rect().contains(lines->visualItemRect(lines->item(0))));
        QVERIFY(!lines->horizontalScrollBar()->isVisible());
        // A line headed anew (another language) gets its new text as its tip.
        lines->item(0)->setText(QStringLiteral("Betreff: ") + QString(300, u'y'));
        QCOMPARE(quorvel::store::textOfPlainToolTip(lines->item(0)->toolTip()),
                 QStringLiteral("Betreff: ") + QString(300, u'y'));
        QCOMPARE(lines->textElideMode(), Qt::ElideRight);
        lines->clear();
    }
}

QTEST_MAIN(MainWindowMinimumSizeTest)
#include "main_window_minimum_size_qtest.moc"

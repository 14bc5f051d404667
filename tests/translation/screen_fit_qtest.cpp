// Whatever sizes, places and fonts a language file gives, each of the four
// translated windows stays within the available area of its screen and at
// least its minimum size, and no font leaves the range of 4 to 72 points.

#include "app/application_windows.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "settings/tsettingfrm.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/property_path.h"
#include "translation/qt_property_target.h"
#include "translation/screen_fit.h"
#include "translation/tlangcore.h"

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

using namespace quorvel;

namespace {

constexpr char kLanguage[] = "langHuge";

// The pixels of a font, however it was sized.
int pixelsOf(const QWidget& widget) {
    const QFont font = widget.font();
    return font.pixelSize() > 0 ? font.pixelSize()
                                : int(font.pointSizeF() * widget.logicalDpiY() / 72.0 + 0.5);
}

// The widgets of a window whose font lies outside 4 to 72 points.
QStringList outsizedFonts(QWidget& window) {
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    QStringList found;
    for (const QWidget* widget : widgets) {
        const int dotsPerInch = widget->logicalDpiY();
        const int pixels = pixelsOf(*widget);
        if (pixels * 72 < translation::kSmallestFontPoints * dotsPerInch - 36 ||
            pixels * 72 > translation::kLargestFontPoints * dotsPerInch + 36) {
            found << QStringLiteral("%1 %2px").arg(widget->objectName()).arg(pixels);
        }
    }
    return found;
}

QChar latin1(unsigned char code) {
    return QChar(code);
}

}  // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void everyWindowStaysOnTheScreen_data();
    void everyWindowStaysOnTheScreen();
    void fontSizesAreKeptReadable_data();
    void fontSizesAreKeptReadable();
    void aMinimumCutToTheScreenReturnsToTheLayout();

  private:
    // Writes the language file with one section and makes it current.
    void useLanguage(const QString& section, const QByteArray& keys);
    QWidget* windowNamed(const QString& className) const;

    const translation::TLangCore core_{QString()};
    QTemporaryDir programFolder_;
    QTemporaryDir languages_;
    widgets::RecordingDesktopServices services_;
    app::ApplicationWindows windows_;
};

void ScreenFitTest::init() {
    QVERIFY(programFolder_.isValid() && languages_.isValid());
    windows_ = app::createApplicationWindows(programFolder_.path() + u'/', services_);
}

void ScreenFitTest::cleanup() {
    windows_ = app::ApplicationWindows();
    translation::GetLangCore()->SetLangsDir(QString());
}

void ScreenFitTest::useLanguage(const QString& section, const QByteArray& keys) {
    QFile file(languages_.filePath(QString::fromLatin1(kLanguage) + QStringLiteral(".lng")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[" + section.toLatin1() + "]\n" + keys);
    file.close();
    translation::TLangManager& manager = windows_.mainfrm->lngmanager;
    // A folder of its own each time, so the file is read afresh.
    manager.SetLangsDir(QString());
    manager.SetLangsDir(languages_.path());
    manager.SetCurrentLang(QString::fromLatin1(kLanguage));
    QCOMPARE(manager.CurrentLang(), QString::fromLatin1(kLanguage));
}

QWidget* ScreenFitTest::windowNamed(const QString& className) const {
    for (QWidget* window :
         std::initializer_list<QWidget*>{windows_.mainfrm.get(), windows_.mainissuefrm.get(),
                                         windows_.subissuefrm.get(), windows_.settingfrm.get()}) {
        if (QLatin1String(window->metaObject()->className()) == className) {
            return window;
        }
    }
    return nullptr;
}

void ScreenFitTest::everyWindowStaysOnTheScreen_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("keys");
    struct Keys {
        const char* name;
        const char* keys;
    };
    const Keys forEveryWindow[] = {
        {"fonts of 1000 points", "Font.Size=1000\n"},
        {"fonts of 1000 pixels", "Font.Height=-1000\n"},
        {"largest widget size", "Width=16777215\nHeight=16777215\n"},
        {"largest integers", "Width=2147483647\nHeight=2147483647\n"},
        {"far right and below", "Left=16777215\nTop=16777215\n"},
        {"far left and above", "Left=-16777215\nTop=-16777215\n"},
        {"no size", "Width=0\nHeight=0\n"},
        {"minus one", "Left=-1\nTop=-1\nWidth=-1\nHeight=-1\n"},
        {"not numbers", "Left=x\nTop=$\nWidth=0x\nHeight=-\n"},
        {"client size", "ClientWidth=16777215\nClientHeight=16777215\n"},
        {"everything at once",
         "Font.Size=1000\nLeft=16777215\nTop=16777215\nWidth=16777215\nHeight=16777215\n"},
    };
    const std::pair<const char*, const char*> forOneWindow[] = {
        {"Tmainfrm",
         "sb_panel.Panels.Items(4).Width=16777215\nbtn_open.Font.Size=1000\n"
         "lb_projects.Width=16777215\nmaingrid.Height=16777215\n"},
        {"Tmainissuefrm", "ed_subject.Width=16777215\nsubjectlbl.Font.Size=1000\n"},
        {"Tsubissuefrm", "ed_subject.Width=16777215\nsubjectlbl.Font.Height=1000\n"},
        {"Tsettingfrm", "okbtn.Width=16777215\nset_tabs.Font.Size=1000\n"},
    };
    for (const auto& [window, controls] : forOneWindow) {
        for (const Keys& keys : forEveryWindow) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(window, keys.name)))
                << QString::fromLatin1(window) << QByteArray(keys.keys);
        }
        QTest::newRow(qPrintable(QStringLiteral("%1: its controls").arg(window)))
            << QString::fromLatin1(window) << QByteArray(controls);
    }
}

void ScreenFitTest::everyWindowStaysOnTheScreen() {
    QFETCH(QString, window);
    QFETCH(QByteArray, keys);
    useLanguage(window, keys);
    QWidget* shown = windowNamed(window);
    QVERIFY(shown != nullptr);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCoreApplication::processEvents();

    const QRect area = shown->screen()->availableGeometry();
    const QRect frame = shown->frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())));
    QVERIFY(shown->width() >= shown->minimumWidth());
    QVERIFY(shown->height() >= shown->minimumHeight());
    const QStringList fonts = outsizedFonts(*shown);
    QVERIFY2(fonts.isEmpty(), qPrintable(fonts.join(u'\n')));
}

void ScreenFitTest::fontSizesAreKeptReadable_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("points");  // 0: the size in pixels is checked
    QTest::addColumn<int>("pixels");  // at the offscreen screen's 96 dots per inch
    QTest::newRow("1000 points") << "Font.Size"
                                 << "1000" << 72 << 96;
    QTest::newRow("73 points") << "Font.Size"
                               << "73" << 72 << 96;
    QTest::newRow("72 points") << "Font.Size"
                               << "72" << 72 << 96;
    QTest::newRow("12 points") << "Font.Size"
                               << "12" << 12 << 16;
    QTest::newRow("3 points") << "Font.Size"
                              << "3" << 4 << 5;
    QTest::newRow("largest integer points") << "Font.Size"
                                            << "2147483647" << 72 << 96;
    QTest::newRow("1000 pixels") << "Font.Height"
                                 << "-1000" << 0 << 96;
    QTest::newRow("1000 pixels, line height") << "Font.Height"
                                              << "1000" << 0 << 96;
    QTest::newRow("smallest integer pixels") << "Font.Height"
                                             << "-2147483648" << 0 << 96;
    QTest::newRow("13 pixels") << "Font.Height"
                               << "-13" << 0 << 13;
    QTest::newRow("2 pixels") << "Font.Height"
                              << "2" << 0 << 5;
}

void ScreenFitTest::fontSizesAreKeptReadable() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, points);
    QFETCH(int, pixels);
    QWidget form;
    applyPropertyPath(*translation::qtFormTarget(form), key, value, latin1);
    if (points > 0) {
        QCOMPARE(form.font().pointSize(), points);
    } else {
        QCOMPARE(form.font().pixelSize(), pixels);
    }
    QCOMPARE(pixelsOf(form), pixels);
}

// A language whose fonts need more room than the screen cuts the window's
// minimum; one that fits again gives the minimum back to the window's layout.
void ScreenFitTest::aMinimumCutToTheScreenReturnsToTheLayout() {
    Tmainfrm& window = *windows_.mainfrm;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    useLanguage(QStringLiteral("Tmainfrm"), "Font.Size=72\n");
    QCoreApplication::processEvents();
    const QSize room = translation::roomOnScreen(window);
    QVERIFY(window.minimumSizeHint().width() > room.width() ||
            window.minimumSizeHint().height() > room.height());
    QVERIFY(window.minimumWidth() <= room.width() && window.minimumHeight() <= room.height());

    useLanguage(QStringLiteral("Tmainfrm"), "Font.Size=8\n");
    QCoreApplication::processEvents();
    QCOMPARE(window.minimumSize(), window.minimumSizeHint());
    QVERIFY(window.width() >= window.minimumWidth());
}

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_qtest.moc"

// The main window's place, size and panels restored from [Position], whatever
// numbers the settings file holds, on a desktop of two screens of different
// sizes side by side.

#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QApplication>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

using quorvel::session_testing::ProgramFolder;

namespace {

// The primary screen on the left; the one on the right is larger.
constexpr char kTwoScreens[] = R"({"screens": [
    {"name": "left", "x": 0, "y": 0, "width": 1280, "height": 1024,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "right", "x": 1280, "y": 0, "width": 1920, "height": 1080,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

const QRect kLeftArea(0, 0, 1280, 1024);
const QRect kRightArea(1280, 0, 1920, 1080);

// What every placement must give: the frame inside the available area of one
// screen, the window at least its minimum and that minimum on the screen, and
// each panel within the window.
void checkOnTheScreen(const quorvel::app::Tmainfrm& window) {
    const QRect frame = window.frameGeometry();
    const QRect area = window.screen()->availableGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())));
    QVERIFY(window.width() >= window.minimumWidth());
    QVERIFY(window.height() >= window.minimumHeight());
    QVERIFY(window.minimumWidth() <= area.width() && window.minimumHeight() <= area.height());
    QVERIFY(window.leftPanelWidth() >= 0);
    QVERIFY(window.leftPanelWidth() <= window.leftsplitter->width());
    QVERIFY(window.lowerPanelHeight() >= 0);
    QVERIFY(window.lowerPanelHeight() <= window.splitter->height());
}

}  // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT

    // The program's one translation core, which the start-up sequence uses.
    const quorvel::translation::TLangCore langCore_;

    std::unique_ptr<quorvel::app::Tmainfrm> startWith(ProgramFolder& folder,
                                                      const QByteArray& position) {
        folder.write("Quorvel.ini", "[Settings]\nOpenSite=1\n[Position]\n" + position);
        auto window = folder.start();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            return nullptr;
        }
        return window;
    }

  private slots:
    void everyKeyAtItsExtremes_data();
    void everyKeyAtItsExtremes();
    void theWindowStaysOnTheScreenItLandsOn_data();
    void theWindowStaysOnTheScreenItLandsOn();
    void aMaximizedWindowOfAnySizeFillsItsScreen();
};

void WindowPlacementTest::everyKeyAtItsExtremes_data() {
    QTest::addColumn<QByteArray>("position");
    const char* const keys[] = {"Top", "Left", "Height", "Width", "SubHeight", "LeftWidth"};
    const char* const values[] = {"-2147483648", "-1",  "0", "2147483647", "16777215", "$7FFFFFFF",
                                  "abc",         "12x", ""};
    for (const char* key : keys) {
        for (const char* value : values) {
            QTest::newRow(qPrintable(QStringLiteral("%1=%2").arg(key, value)))
                << QByteArray(key) + '=' + value + '\n';
        }
    }
    QTest::newRow("all at the largest") << QByteArray(
        "Top=2147483647\nLeft=2147483647\nHeight=2147483647\nWidth=2147483647\n"
        "SubHeight=2147483647\nLeftWidth=2147483647\n");
    QTest::newRow("all at the smallest") << QByteArray(
        "Top=-2147483648\nLeft=-2147483648\nHeight=-2147483648\n"
        "Width=-2147483648\nSubHeight=-2147483648\nLeftWidth=-2147483648\n");
    QTest::newRow("all at the widget limit") << QByteArray(
        "Top=16777215\nLeft=16777215\nHeight=16777215\nWidth=16777215\n"
        "SubHeight=16777215\nLeftWidth=16777215\n");
}

void WindowPlacementTest::everyKeyAtItsExtremes() {
    QFETCH(QByteArray, position);
    ProgramFolder folder;
    auto window = startWith(folder, position);
    QVERIFY(window);
    checkOnTheScreen(*window);
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
}

void WindowPlacementTest::theWindowStaysOnTheScreenItLandsOn_data() {
    QTest::addColumn<QByteArray>("position");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("frame");  // offscreen frames are 2 pixels wide
    QTest::newRow("on the right, as stored")
        << QByteArray("Left=1400\nTop=100\nWidth=900\nHeight=700\n") << kRightArea
        << QRect(1400, 100, 904, 704);
    QTest::newRow("mostly on the right, moved onto it")
        << QByteArray("Left=1200\nTop=0\nWidth=1000\nHeight=700\n") << kRightArea
        << QRect(1280, 0, 1004, 704);
    QTest::newRow("taller than the left screen, shortened")
        << QByteArray("Left=100\nTop=50\nWidth=900\nHeight=2000\n") << kLeftArea
        << QRect(100, 0, 904, 1024);
    QTest::newRow("off every screen, on the primary one")
        << QByteArray("Left=-2147483648\nTop=-2147483648\nWidth=900\nHeight=700\n") << kLeftArea
        << QRect(0, 0, 904, 704);
    QTest::newRow("endless, where its corner is")
        << QByteArray("Left=1300\nTop=20\nWidth=16777215\nHeight=700\n") << kRightArea
        << QRect(1280, 20, 1920, 704);
    QTest::newRow("endless from the origin, on the left")
        << QByteArray("Left=0\nTop=0\nWidth=16777215\nHeight=16777215\n") << kLeftArea << kLeftArea;
}

void WindowPlacementTest::theWindowStaysOnTheScreenItLandsOn() {
    QFETCH(QByteArray, position);
    QFETCH(QRect, area);
    QFETCH(QRect, frame);
    ProgramFolder folder;
    auto window = startWith(folder, position);
    QVERIFY(window);
    QCOMPARE(window->screen()->availableGeometry(), area);
    QCOMPARE(window->frameGeometry(), frame);
    checkOnTheScreen(*window);
}

void WindowPlacementTest::aMaximizedWindowOfAnySizeFillsItsScreen() {
    ProgramFolder folder;
    auto window = startWith(folder,
                            "FullSize=Yes\nLeft=1300\nTop=0\nWidth=16777215\n"
                            "Height=16777215\nSubHeight=16777215\n");
    QVERIFY(window);
    QVERIFY(window->isMaximized());
    QTRY_VERIFY(kRightArea.contains(window->frameGeometry()));
    checkOnTheScreen(*window);
}

int main(int argc, char** argv) {
    // The screens come from a file the platform reads when it starts.
    QTemporaryDir folder;
    const QString screens = folder.filePath(QStringLiteral("screens.json"));
    QFile file(screens);
    if (!file.open(QIODevice::WriteOnly) || file.write(kTwoScreens) < 0) {
        return 2;
    }
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toLocal8Bit());
    QApplication application(argc, argv);
    WindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_placement_qtest.moc"

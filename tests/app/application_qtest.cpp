#include "app/application_title.h"
#include "app/application_windows.h"
#include "app/tsplashfrm.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "settings/tsettingfrm.h"
#include "tests/support/recording_desktop_services.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quorvel;

class ApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    void windowsAreCreatedInOrderAndDialogsStayHidden();
    void dialogsHaveTheirClassesAndTitles_data();
    void dialogsHaveTheirClassesAndTitles();
    void editorsGiveTheirCaptionsForTheDetailLines();
    void settingsButtonShowsTheSettingsDialogModally();
    void splashWindowIsWhiteBorderlessAndCentred();
    void applicationTitleIsKept();
};

void ApplicationTest::windowsAreCreatedInOrderAndDialogsStayHidden() {
    QTemporaryDir folder;
    widgets::RecordingDesktopServices services;
    int dialogsDuringStartup = -1;
    app::ApplicationWindows windows =
        app::createApplicationWindows(folder.path() + "/", services, [&](app::Tmainfrm&) {
            // The start-up sequence runs before the editors and the settings
            // dialog exist.
            dialogsDuringStartup = 0;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<QDialog*>(widget) != nullptr) {
                    ++dialogsDuringStartup;
                }
            }
        });
    QCOMPARE(dialogsDuringStartup, 0);
    QVERIFY(windows.mainfrm && windows.mainissuefrm && windows.subissuefrm && windows.settingfrm);
    QCOMPARE(windows.mainfrm->mainIssueEditor(), windows.mainissuefrm.get());
    QCOMPARE(windows.mainfrm->subIssueEditor(), windows.subissuefrm.get());
    QCOMPARE(windows.mainfrm->settingsDialog(), windows.settingfrm.get());
    for (QWidget* dialog : std::initializer_list<QWidget*>{
             windows.mainissuefrm.get(), windows.subissuefrm.get(), windows.settingfrm.get()}) {
        QVERIFY(!dialog->isVisible());
        QVERIFY(dialog->isWindow());
        QVERIFY(dialog->isModal());
    }
    QVERIFY(services.calls().isEmpty());
}

void ApplicationTest::dialogsHaveTheirClassesAndTitles_data() {
    // The number is an index into windowsInOrder in the test function, so both orders must change
    // together: 0 is the main window, 3 the settings dialog.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("title");
    QTest::newRow("main window") << 0 << "Tmainfrm"
                                 << "Quorvel";
    QTest::newRow("main-issue editor") << 1 << "Tmainissuefrm"
                                       << "Main Issue Record";
    QTest::newRow("sub-issue editor") << 2 << "Tsubissuefrm"
                                      << "Sub Issue Record";
    QTest::newRow("settings dialog") << 3 << "Tsettingfrm"
                                     << "Settings";
}

void ApplicationTest::dialogsHaveTheirClassesAndTitles() {
    QFETCH(int, which);
    QFETCH(QString, className);
    QFETCH(QString, title);
    QTemporaryDir folder;
    widgets::RecordingDesktopServices services;
    app::ApplicationWindows windows = app::createApplicationWindows(folder.path() + "/", services);
    const QWidget* windowsInOrder[] = {windows.mainfrm.get(), windows.mainissuefrm.get(),
                                       windows.subissuefrm.get(), windows.settingfrm.get()};
    const QWidget* window = windowsInOrder[which];
    QCOMPARE(QString(window->metaObject()->className()), className);
    QCOMPARE(window->windowTitle(), title);
}

void ApplicationTest::editorsGiveTheirCaptionsForTheDetailLines() {
    editors::Tmainissuefrm mainEditor;
    editors::Tsubissuefrm subEditor;
    QCOMPARE(mainEditor.subjectCaption(), QString("Subject"));
    QCOMPARE(mainEditor.detailsCaption(), QString("Details"));
    QCOMPARE(subEditor.subjectCaption(), QString("Subject"));
    QCOMPARE(subEditor.detailsCaption(), QString("Details"));
    // A translated caption is what the detail lines read.
    mainEditor.findChild<QLabel*>("subjectlbl")->setText("Betreff");
    subEditor.findChild<QLabel*>("detailslbl")->setText("Einzelheiten");
    // The getters have to read the labels at the time of the call; a caption stored at
    // construction would still give the English word.
    QCOMPARE(mainEditor.subjectCaption(), QString("Betreff"));
    QCOMPARE(subEditor.detailsCaption(), QString("Einzelheiten"));
}

void ApplicationTest::settingsButtonShowsTheSettingsDialogModally() {
    QTemporaryDir folder;
    widgets::RecordingDesktopServices services;
    app::ApplicationWindows windows = app::createApplicationWindows(folder.path() + "/", services);
    windows.mainfrm->show();
    QVERIFY(QTest::qWaitForWindowExposed(windows.mainfrm.get()));

    QWidget* modalSeen = nullptr;
    QTimer::singleShot(0, this, [&] {
        modalSeen = QApplication::activeModalWidget();
        windows.settingfrm->reject();
    });
    QTest::mouseClick(windows.mainfrm->btn_settings, Qt::LeftButton);
    QCOMPARE(modalSeen, windows.settingfrm.get());
    QVERIFY(!windows.settingfrm->isVisible());
    QVERIFY(windows.mainfrm->isVisible());
}

void ApplicationTest::splashWindowIsWhiteBorderlessAndCentred() {
    app::Tsplashfrm splash;
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash.size(), QSize(264, 148));
    QCOMPARE(splash.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(splash.autoFillBackground());
    QCOMPARE(splash.namelbl->text(), QString("Quorvel"));
    QCOMPARE(splash.namelbl->font().pixelSize(), 32);
    QCOMPARE(splash.namelbl->palette().color(QPalette::WindowText), QColor(Qt::gray));
    // Labels that show text return a null pixmap, so only those that hold a picture are counted.
    int pictures = 0;
    for (const QLabel* label : splash.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) {
            ++pictures;
        }
    }
    QCOMPARE(pictures, 3);

    splash.showAndPaint();
    QVERIFY(splash.isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel of tolerance covers integer rounding. On a screen 801 wide the centre is 400,
    // while a window 264 wide placed at (801 - 264) / 2 = 268 has its centre at (268 + 531) / 2 =
    // 399.
    QVERIFY(qAbs(splash.geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(splash.geometry().center().y() - screen.center().y()) <= 1);
}

void ApplicationTest::applicationTitleIsKept() {
    app::setApplicationTitle("Quorvel");
    QCOMPARE(app::applicationTitle(), QString("Quorvel"));
}

QTEST_MAIN(ApplicationTest)

#include "application_qtest.moc"

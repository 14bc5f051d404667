#include "app/tmainfrm.h"
#include "links/outside_links.h"
#include "links/taboutdlg.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using quorvel::app::Tmainfrm;
using quorvel::session_testing::ProgramFolder;
using quorvel::widgets::DesktopCall;

class OutsideLinksTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void emailOpensTheSupportMessage();
    void websiteOpensTheProductSite();
    void aBadAddressIsToldAndNothingOpens_data();
    void aBadAddressIsToldAndNothingOpens();
    void aBadWebsiteIsPassedOverAtTheFirstStart();
    void checkForUpdatesStartsTheUpdaterWithARandomServer_data();
    void checkForUpdatesStartsTheUpdaterWithARandomServer();
    void withoutServersTheButtonCannotBePressed_data();
    void withoutServersTheButtonCannotBePressed();
    void withoutASelectedServerTheUpdaterIsNotStarted();
    void aboutShowsTheBoxModallyAndExpanding();

  private:
    // Start-up opens the website once; it has been set as opened already.
    std::unique_ptr<Tmainfrm> start(ProgramFolder& folder) {
        // The extra lines end up in the [Settings] section, so they have to be plain key=value
        // lines with a line break at the end.
        folder.write("Quorvel.ini", "[Settings]\nOpenSite=1\n" + extraSettings_);
        auto window = folder.start();
        // Drops whatever was requested during start-up, so that a test can compare the complete
        // list of calls.
        folder.services.clearCalls();
        return window;
    }
    QByteArray extraSettings_;
    // The program's one translation core, which the start-up sequence uses.
    const quorvel::translation::TLangCore langCore_;
};

void OutsideLinksTest::init() {
    // Qt Test calls init() before each test function and each data row. Without it the website
    // test's address would still be set in the tests after it.
    extraSettings_.clear();
}

void OutsideLinksTest::emailOpensTheSupportMessage() {
    ProgramFolder folder;
    auto window = start(folder);
    QCOMPARE(window->emailbtn->text(), QStringLiteral("Email"));
    window->emailbtn->click();
    QCOMPARE(folder.services.calls(),
             (QList<DesktopCall>{{"openUrl",
                                  {"mailto:support@quorvel.example.org?subject=Quorvel%20%5Bv2.5%5D"
                                   "%20-%20e-mail%20support&body="}}}));
}

void OutsideLinksTest::websiteOpensTheProductSite() {
    ProgramFolder folder;
    extraSettings_ = "WebSite=https://issues.example.com/quorvel\n";
    auto window = start(folder);
    // Two clicks must give two openings: a visit by button is not limited to once, as the one at
    // start-up is.
    window->web_btn->click();
    window->web_btn->click();
    const DesktopCall site{"openUrl", {"https://issues.example.com/quorvel"}};
    QCOMPARE(folder.services.calls(), (QList<DesktopCall>{site, site}));
}

void OutsideLinksTest::aBadAddressIsToldAndNothingOpens_data() {
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("told");
    QTest::newRow("website naming a local file")
        << QByteArray("WebSite=file:///etc/passwd\n") << "web_btn"
        << "The website address \"file:///etc/passwd\" is not an http or https address.";
    QTest::newRow("website taken for an option")
        << QByteArray("WebSite=--help\n") << "web_btn"
        << "The website address \"--help\" is not an http or https address.";
    QTest::newRow("e-mail with a second field")
        << QByteArray("SupportEmail=a@x.example?cc=b@y.example\n") << "emailbtn"
        << "The e-mail address \"a@x.example?cc=b@y.example\" is not a plain address such as "
           "name@example.org.";
}

void OutsideLinksTest::aBadAddressIsToldAndNothingOpens() {
    QFETCH(QByteArray, setting);
    QFETCH(QString, button);
    QFETCH(QString, told);
    ProgramFolder folder;
    extraSettings_ = setting;
    auto window = start(folder);
    window->findChild<QPushButton*>(button)->click();
    QCOMPARE(folder.services.calls(),
             (QList<DesktopCall>{{"showInformation", {"Information", told}}}));
}

void OutsideLinksTest::aBadWebsiteIsPassedOverAtTheFirstStart() {
    ProgramFolder folder;
    folder.write("Quorvel.ini", "[Settings]\nWebSite=javascript:alert(1)\n");
    auto window = folder.start();
    QCOMPARE(folder.services.calls(), QList<DesktopCall>());
    // Asked once: the next start does not try again.
    QCOMPARE(folder.read("Settings", "OpenSite"), QStringLiteral("1"));
}

void OutsideLinksTest::checkForUpdatesStartsTheUpdaterWithARandomServer_data() {
    QTest::addColumn<QByteArray>("servers");
    QTest::addColumn<QStringList>("arguments");  // every one that may be chosen
    // The line end, CR LF included, is not part of the server, and the one after the last line
    // does not add a blank server.
    QTest::newRow("one server") << QByteArray("http://up.example.org/quorvel/\r\n")
                                << QStringList{"/URL:http://up.example.org/quorvel/quorvelnet.dat"};
    QTest::newRow("line without slash")
        << QByteArray("http://up.example.org/q")
        << QStringList{"/URL:http://up.example.org/qquorvelnet.dat"};
    // The blank line in the middle counts as a server of its own and gives the bare file name. The
    // list therefore has three candidates and not two.
    QTest::newRow("three servers, one blank")
        << QByteArray("http://a.example/\n\nhttp://c.example/\n")
        << QStringList{"/URL:http://a.example/quorvelnet.dat", "/URL:quorvelnet.dat",
                       "/URL:http://c.example/quorvelnet.dat"};
}

void OutsideLinksTest::checkForUpdatesStartsTheUpdaterWithARandomServer() {
    QFETCH(QByteArray, servers);
    QFETCH(QStringList, arguments);
    ProgramFolder folder;
    // Written before the start, so that the window has its servers when the button is checked
    // below.
    folder.write("servers.txt", servers);
    auto window = start(folder);
    QVERIFY(window->updatebtn->isEnabled());
    QCOMPARE(window->updatebtn->text(), QStringLiteral("Check for updates"));
    QSet<QString> chosen;
    for (int i = 0; i < 60; ++i) {
        window->updatebtn->click();
    }
    const auto calls = folder.services.calls();
    QCOMPARE(calls.size(), 60);
    for (const DesktopCall& call : calls) {
        QCOMPARE(call.name, QStringLiteral("startProgram"));
        QCOMPARE(call.arguments.size(), 2);
        QCOMPARE(call.arguments.first(), QStringLiteral("TamrikInternetUpdater"));
        // Shows the unexpected argument on failure, which matters here because the choice differs
        // from run to run.
        QVERIFY2(arguments.contains(call.arguments.last()), qPrintable(call.arguments.last()));
        chosen.insert(call.arguments.last());
    }
    // Every server line is a candidate (3 lines: each missed 60 times in a
    // row with a chance of 3 in 10^11).
    QCOMPARE(chosen.size(), arguments.size());
}

void OutsideLinksTest::withoutServersTheButtonCannotBePressed_data() {
    QTest::addColumn<bool>("fileExists");
    // A missing file and an empty one have to behave alike: no servers, and the button disabled.
    QTest::newRow("no servers.txt") << false;
    QTest::newRow("empty servers.txt") << true;
}

void OutsideLinksTest::withoutServersTheButtonCannotBePressed() {
    QFETCH(bool, fileExists);
    ProgramFolder folder;
    if (fileExists) {
        folder.write("servers.txt", "");
    }
    auto window = start(folder);
    QVERIFY(!window->updatebtn->isEnabled());
    // A simulated mouse click takes the same way as a user's, and a disabled button must swallow
    // it without an error message.
    QTest::mouseClick(window->updatebtn, Qt::LeftButton);
    QCOMPARE(folder.services.calls(), QList<DesktopCall>());
}

void OutsideLinksTest::withoutASelectedServerTheUpdaterIsNotStarted() {
    ProgramFolder folder;
    folder.write("servers.txt", "http://a.example/\n");
    auto window = start(folder);
    window->serverlist->clearSelection();
    // Clears the current row as well as the selection, so no server is left marked in either
    // sense. The list still has its server, and so the click gets as far as the error message.
    window->serverlist->setCurrentRow(-1);
    window->updatebtn->click();
    QCOMPARE(folder.services.calls(),
             (QList<DesktopCall>{{"showError", {"Error", "Error! No server specified!"}}}));
}

void OutsideLinksTest::aboutShowsTheBoxModallyAndExpanding() {
    ProgramFolder folder;
    extraSettings_ = "SupportEmail=help@example.com\n";
    auto window = start(folder);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    TAboutDlg& about = window->outsideLinks().aboutdlg();
    // A failed check inside the lambda returns from the lambda alone. The flag is set on its last
    // line, so it tells the test that the checks were run to the end.
    bool checked = false;
    const auto inspect = [&] {
        QCOMPARE(QApplication::activeModalWidget(), &about);
        QVERIFY(about.isVisible());
        QCOMPARE(about.windowTitle(), QStringLiteral("Quorvel"));
        QCOMPARE(about.lbl_programname->text(), QStringLiteral("Quorvel"));
        QCOMPARE(about.lbl_description->text(),
                 QStringLiteral("Quorvel  -  free bug, issue and defect tracking software"));
        QCOMPARE(about.lbl_version->text(), QStringLiteral("v2.5"));
        QCOMPARE(about.lbl_email->text(), QStringLiteral("help@example.com"));
        QPropertyAnimation* opening = about.openingAnimation();
        QVERIFY(opening != nullptr);
        QCOMPARE(opening->propertyName(), QByteArray("geometry"));
        const QRect from = opening->startValue().toRect();
        const QRect to = opening->endValue().toRect();
        // The opening rectangle must be less than half as wide and half as high as the final one,
        // with the same centre, so the box grows outwards from its middle.
        QVERIFY(from.width() < to.width() / 2 && from.height() < to.height() / 2);
        QCOMPARE(from.center(), to.center());
        // It grows to its full size and stays there.
        QTRY_COMPARE(opening->state(), QAbstractAnimation::Stopped);
        QCOMPARE(about.geometry(), to);
        checked = true;
    };
    // Queued before the click because the click does not return while the box is open. The timer
    // then fires in the box's own event loop, when the box is the active modal window.
    QTimer::singleShot(0, this, [&] {
        inspect();
        // Closed whatever the checks found, so the modal loop ends.
        about.btn_ok->click();
    });
    // Returns after the queued function has pressed OK, so the checks below see the box already
    // closed.
    window->btn_about->click();
    QVERIFY(checked);
    QVERIFY(!about.isVisible());
    // Showing the box must not open a link or start a program, although it displays the support
    // address.
    QCOMPARE(folder.services.calls(), QList<DesktopCall>());
}

QTEST_MAIN(OutsideLinksTest)
#include "outside_links_qtest.moc"

/*
 * Checks the rules that turn settings and server lists into requests to the desktop: a mailto link
 * for support and a start of the updater program. Recording services keep the requests in a list,
 * so nothing is opened or started and a test can compare the whole list. The random choice of a
 * server is passed in as a function, which lets a test fix the index. The system's own choice is
 * tested separately, by drawing from it many times.
 */
#include "links/support_email.h"
#include "links/update_check.h"
#include "tests/support/recording_desktop_services.h"
#include "store/settings_file.h"
#include "tests/store/test_folder.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace quorvel::links {
namespace {

using store::DesktopCall;
using store::RecordingDesktopServices;
using store::testing::TestFolder;

TEST(SupportEmail, SubjectNamesTheVersion) {
    EXPECT_EQ(supportEmailSubject(QStringLiteral("v2.5")),
              QStringLiteral("Quorvel [v2.5] - e-mail support"));
}

// The blank becomes %20 and the brackets %5B and %5D, while the hyphens stay as they are. The
// empty body field is part of the expected link.
TEST(SupportEmail, LinkEncodesBlanksAndBracketsAndHasAnEmptyBody) {
    EXPECT_EQ(
        supportMailtoLink(QStringLiteral("support@quorvel.example.org"), QStringLiteral("v2.5")),
        QStringLiteral("mailto:support@quorvel.example.org"
                       "?subject=Quorvel%20%5Bv2.5%5D%20-%20e-mail%20support&body="));
}

TEST(SupportEmail, TheLinkReachesTheDesktopAsItIs) {
    // The desktop services hand a link over as a tolerantly parsed URL; the
    // encoded subject must come out of it unchanged.
    const QString link =
        supportMailtoLink(QStringLiteral("support@quorvel.example.org"), QStringLiteral("v2.5"));
    EXPECT_EQ(QString::fromLatin1(QUrl(link, QUrl::TolerantMode).toEncoded()), link);
}

// The characters that could end the address or start a new field are encoded: the question mark,
// ampersand, equals sign, hash and percent sign. The at sign stays readable. So the bcc in the
// address remains part of the address text.
TEST(SupportEmail, AnAddressCannotAddFieldsToTheLink) {
    const QString link = supportMailtoLink(QStringLiteral("a b@x.org?bcc=spy@evil.org&body=#%"),
                                           QStringLiteral("v2.5"));
    EXPECT_EQ(link, QStringLiteral("mailto:a%20b@x.org%3Fbcc%3Dspy@evil.org%26body%3D%23%25"
                                   "?subject=Quorvel%20%5Bv2.5%5D%20-%20e-mail%20support&body="));
    // A URL parser sees one address and the program's own subject and body.
    const QUrl url(link, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    // Decoding the path gives back the exact input, which shows that nothing was dropped on the
    // way.
    EXPECT_EQ(url.path(QUrl::FullyDecoded), QStringLiteral("a b@x.org?bcc=spy@evil.org&body=#%"));
    EXPECT_EQ(url.query(QUrl::FullyEncoded),
              QStringLiteral("subject=Quorvel%20%5Bv2.5%5D%20-%20e-mail%20support&body="));
}

// The first call finds no address in the settings and uses the built-in one. The second uses the
// address written in between, without the blanks around it, so the setting is read again at each
// call.
TEST(SupportEmail, OpensTheLinkOfTheSettingsAddress) {
    TestFolder folder;
    store::SettingsFile settings(folder.path("Quorvel.ini"));
    RecordingDesktopServices services;
    openSupportEmail(settings, services, QStringLiteral("v2.5"));
    settings.writeString(QStringLiteral("Settings"), QStringLiteral("SupportEmail"),
                         QStringLiteral(" help@example.com "));
    openSupportEmail(settings, services, QStringLiteral("v2.5"));
    const QString tail =
        QStringLiteral("?subject=Quorvel%20%5Bv2.5%5D%20-%20e-mail%20support&body=");
    EXPECT_EQ(services.calls(), (QList<DesktopCall>{
                                    {"openUrl", {"mailto:support@quorvel.example.org" + tail}},
                                    {"openUrl", {"mailto:help@example.com" + tail}},
                                }));
}

// chosen is the index that the replaced random function returns, and argument is the one argument
// the updater must then get.
struct UpdateCase {
    const char* name;
    QStringList servers;
    int chosen;
    const char* argument;
};

class UpdateArgument : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateArgument, GoesToTheUpdaterAlone) {
    TestFolder folder;
    const store::SettingsFile settings(folder.path("Quorvel.ini"));
    RecordingDesktopServices services;
    // Starts at a value that no list size can have, so the check below also fails if the choice
    // was not asked for. The bound it receives must be the number of servers, because valid
    // indexes run from 0 to one less.
    int bound = -1;
    checkForUpdates(GetParam().servers, true, settings, services, nullptr, [&](int b) {
        bound = b;
        return GetParam().chosen;
    });
    EXPECT_EQ(bound, GetParam().servers.size());
    EXPECT_EQ(
        services.calls(),
        (QList<DesktopCall>{
            {"startProgram", {"TamrikInternetUpdater", QString::fromUtf8(GetParam().argument)}}}));
}

// The file name is appended to the server line exactly as it stands. A line without a final slash
// therefore gives "upquorvelnet.dat", and a blank line gives the bare file name. The line with
// shell characters arrives as one unchanged argument.
INSTANTIATE_TEST_SUITE_P(
    Servers, UpdateArgument,
    ::testing::Values(
        UpdateCase{"with_slash",
                   {"http://a.example/up/", "http://b.example/"},
                   0,
                   "/URL:http://a.example/up/quorvelnet.dat"},
        UpdateCase{"second_line",
                   {"http://a.example/up/", "http://b.example/"},
                   1,
                   "/URL:http://b.example/quorvelnet.dat"},
        UpdateCase{
            "without_slash", {"http://a.example/up"}, 0, "/URL:http://a.example/upquorvelnet.dat"},
        UpdateCase{"blank_line", {"http://a.example/", ""}, 1, "/URL:quorvelnet.dat"},
        UpdateCase{"shell_characters", {"x; rm -rf ~ &"}, 0, "/URL:x; rm -rf ~ &quorvelnet.dat"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers a list with nothing selected and an empty list. Both give the same error message, and the
// complete call list shows that no program was started.
TEST(UpdateCheck, WithoutASelectedServerSaysSoAndStartsNothing) {
    TestFolder folder;
    const store::SettingsFile settings(folder.path("Quorvel.ini"));
    RecordingDesktopServices services;
    checkForUpdates({"http://a.example/"}, false, settings, services, nullptr,
                    [](int) { return 0; });
    checkForUpdates({}, false, settings, services, nullptr, [](int) { return 0; });
    const DesktopCall noServer{"showError", {"Error", "Error! No server specified!"}};
    EXPECT_EQ(services.calls(), (QList<DesktopCall>{noServer, noServer}));
}

// The Updater setting replaces the default program name, while the argument is built as before.
TEST(UpdateCheck, StartsTheUpdaterOfTheSettings) {
    TestFolder folder;
    store::SettingsFile settings(folder.path("Quorvel.ini"));
    settings.writeString(QStringLiteral("Settings"), QStringLiteral("Updater"),
                         QStringLiteral("/opt/updater/run"));
    RecordingDesktopServices services;
    checkForUpdates({"s/"}, true, settings, services, nullptr, [](int) { return 0; });
    EXPECT_EQ(
        services.calls(),
        (QList<DesktopCall>{{"startProgram", {"/opt/updater/run", "/URL:s/quorvelnet.dat"}}}));
}

TEST(UpdateCheck, TheSystemChoiceCoversEveryServer) {
    const RandomIndex random = systemRandomIndex();
    QList<int> seen(4, 0);
    // With 400 draws from 4 values, the chance of missing a given index is 0.75 to the power of
    // 400, about 1 in 10^50, so a failure is not bad luck.
    for (int i = 0; i < 400; ++i) {
        const int index = random(4);
        // The range is asserted before the index is used on the list, where a wrong value would
        // reach outside it.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 4);
        ++seen[index];
    }
    for (const int count : seen) {
        EXPECT_GT(count, 0);
    }
}

}  // namespace
}  // namespace quorvel::links

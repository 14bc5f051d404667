#include "links/support_email.h"
#include "links/update_check.h"
#include "links/website.h"
#include "store/settings_file.h"
#include "tests/store/test_folder.h"
#include "tests/support/recording_desktop_services.h"

#include <QUrl>

#include <ostream>

#include <gtest/gtest.h>

namespace quorvel::links {
namespace {

using store::testing::TestFolder;
using widgets::DesktopCall;
using widgets::RecordingDesktopServices;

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

// One value of a link setting and what reaching for it does: the link the
// desktop gets, or (when empty) the information box instead.
struct LinkCase {
    const char* name;
    const char* value;
    const char* opened;
};

// The case's name stands for it in test names and messages.
void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

const QString kMailTail =
    QStringLiteral("?subject=Quorvel%20%5Bv2.5%5D%20-%20e-mail%20support&body=");

class WebsiteValue : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WebsiteValue, OpensOnlyAnHttpOrHttpsAddress) {
    TestFolder folder;
    store::SettingsFile settings(folder.path("Quorvel.ini"));
    settings.writeString(QStringLiteral("Settings"), QStringLiteral("WebSite"),
                         QString::fromUtf8(GetParam().value));
    const QString opened = QString::fromUtf8(GetParam().opened);
    const QString address = QString::fromUtf8(GetParam().value).trimmed();

    RecordingDesktopServices button;
    openProductWebsite(settings, button, nullptr);
    const DesktopCall told{"showInformation",
                           {"Information", "The website address \"" + address +
                                               "\" is not an http or https address."}};
    EXPECT_EQ(button.calls(),
              (QList<DesktopCall>{opened.isEmpty() ? told : DesktopCall{"openUrl", {opened}}}));

    // The first start's opening says nothing about a refused address.
    RecordingDesktopServices firstStart;
    EXPECT_EQ(openProductWebsite(settings, firstStart), !opened.isEmpty());
    const QList<DesktopCall> openedOnly =
        opened.isEmpty() ? QList<DesktopCall>() : QList<DesktopCall>{{"openUrl", {opened}}};
    EXPECT_EQ(firstStart.calls(), openedOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebsiteValue,
    ::testing::Values(
        LinkCase{"https", "https://quorvel.example.org/", "https://quorvel.example.org/"},
        LinkCase{"http_with_port_query_and_fragment", "http://x.example:8080/a?b=1#c",
                 "http://x.example:8080/a?b=1#c"},
        LinkCase{"blanks_around", "  https://x.example/  ", "https://x.example/"},
        LinkCase{"scheme_and_host_in_capitals", "HTTPS://X.Example/Path", "https://x.example/Path"},
        LinkCase{"blank_in_the_path_is_encoded", "https://x.example/a b",
                 "https://x.example/a%20b"},
        LinkCase{"local_file", "file:///etc/passwd", ""},
        LinkCase{"script", "javascript:alert(1)", ""},
        LinkCase{"an_option_of_the_opener", "--help", ""}, LinkCase{"no_host", "http:evil", ""},
        LinkCase{"empty_host", "https://", ""},
        LinkCase{"look_alike_scheme", "httpx://x.example/", ""},
        LinkCase{"no_scheme", "www.example.org", ""},
        LinkCase{"blank_in_the_host", "https://x.example /evil", ""}, LinkCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class SupportEmailValue : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SupportEmailValue, WritesOnlyToAPlainAddress) {
    TestFolder folder;
    store::SettingsFile settings(folder.path("Quorvel.ini"));
    settings.writeString(QStringLiteral("Settings"), QStringLiteral("SupportEmail"),
                         QString::fromUtf8(GetParam().value));
    RecordingDesktopServices services;
    openSupportEmail(settings, services, QStringLiteral("v2.5"));
    const QString opened = QString::fromUtf8(GetParam().opened);
    const QString address = QString::fromUtf8(GetParam().value).trimmed();
    const DesktopCall told{"showInformation",
                           {"Information", "The e-mail address \"" + address +
                                               "\" is not a plain address such as "
                                               "name@example.org."}};
    EXPECT_EQ(
        services.calls(),
        (QList<DesktopCall>{
            opened.isEmpty() ? told : DesktopCall{"openUrl", {"mailto:" + opened + kMailTail}}}));
    EXPECT_EQ(isPlainEmailAddress(address), !opened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SupportEmailValue,
    ::testing::Values(
        LinkCase{"plain", "support@quorvel.example.org", "support@quorvel.example.org"},
        LinkCase{"dots_plus_and_hyphens", "first.last+bugs@mail-1.example.org",
                 "first.last+bugs@mail-1.example.org"},
        LinkCase{"single_label_host", "root@localhost", "root@localhost"},
        LinkCase{"international_host",
                 "info@b\xC3\xBC"
                 "cher.example",
                 "info@b%C3%BCcher.example"},
        LinkCase{"characters_a_link_must_encode", "a#b%c&d?e@x.example",
                 "a%23b%25c%26d%3Fe@x.example"},
        LinkCase{"a_field_after_the_address", "a@x.example?bcc=spy@evil.example", ""},
        LinkCase{"a_mailto_link", "mailto:a@x.example", ""},
        LinkCase{"a_display_name", "Support <a@x.example>", ""},
        LinkCase{"two_addresses", "a@x.example,b@y.example", ""},
        LinkCase{"blank_inside", "a b@x.example", ""}, LinkCase{"no_at", "support.example.org", ""},
        LinkCase{"two_ats", "a@b@x.example", ""}, LinkCase{"empty_local_part", "@x.example", ""},
        LinkCase{"empty_host", "a@", ""},
        LinkCase{"dot_at_the_end_of_the_local_part", "a.@x.example", ""},
        LinkCase{"two_dots", "a..b@x.example", ""},
        LinkCase{"hyphen_at_a_label_end", "a@-x.example", ""},
        LinkCase{"empty_label", "a@x..example", ""},
        LinkCase{"an_option_of_the_opener", "--help", ""}, LinkCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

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

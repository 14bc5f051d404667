#include "store/system_user.h"

#include "tests/store/other_user_process.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::store {
namespace {

TEST(SystemUser, TheLogOnNameComesFromTheAccountThenUserThenLogname) {
    EXPECT_EQ(chooseLogOnName("alice", "bob", "carol"), "alice");
    EXPECT_EQ(chooseLogOnName(nullptr, "bob", "carol"), "bob");
    // An empty candidate is skipped like a null one.
    EXPECT_EQ(chooseLogOnName("", "", "carol"), "carol");
    EXPECT_EQ(chooseLogOnName(nullptr, nullptr, nullptr), "");
    // A longer name is cut: 300 letters go in and 253 come out.
    const std::string longName(300, 'n');
    EXPECT_EQ(chooseLogOnName(longName.c_str(), nullptr, nullptr), QString(253, u'n'));
}

TEST(SystemUser, TheRunningUserHasALogOnName) {
    const QString name = logOnName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), kMaxLogOnNameLength);
}

TEST(SystemUser, AdministratorsAreRootOrMembersOfAnAdministratorGroup) {
    EXPECT_TRUE(isAdministratorAccount(0, {}));
    EXPECT_TRUE(isAdministratorAccount(1000, {"users", "sudo"}));
    EXPECT_TRUE(isAdministratorAccount(1000, {"wheel"}));
    EXPECT_TRUE(isAdministratorAccount(1000, {"admin"}));
    // Group names must match whole and in case, so neither "Sudo" nor "administrators" counts.
    EXPECT_FALSE(isAdministratorAccount(1000, {"users", "Sudo", "administrators"}));
    EXPECT_FALSE(isAdministratorAccount(1000, {}));
    if (::geteuid() == 0) {
        EXPECT_TRUE(isAdministrator());
    }
}

// A user id and a group id that no account and no group of the test machine
// has.
constexpr uid_t kNoAccount = 3999999;
constexpr gid_t kNoGroup = 3999998;

std::optional<uid_t> userIdOf(const char* account) {
    if (account == nullptr) {
        return kNoAccount;
    }
    const passwd* entry = ::getpwnam(account);
    return entry != nullptr ? std::optional<uid_t>(entry->pw_uid) : std::nullopt;
}

std::optional<gid_t> groupIdOf(const char* name) {
    if (name == nullptr) {
        return kNoGroup;
    }
    const group* entry = ::getgrnam(name);
    return entry != nullptr ? std::optional<gid_t>(entry->gr_gid) : std::nullopt;
}

// The groups of an ordinary account of a Debian system, read from the real
// user and group databases as they are for a process that runs as that user.
struct GroupCase {
    const char* name;
    // The account asked about; null for a user id that has no account.
    const char* account;
    // The process's groups, by name; null for a group id without a group.
    std::vector<const char*> processGroups;
    QStringList expectedNames;
    bool administrator;
};

void PrintTo(const GroupCase& c, std::ostream* out) {
    *out << c.name;
}

class GroupsOfAnotherUser : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupsOfAnotherUser, AreReadFromTheGroupDatabase) {
    const GroupCase& c = GetParam();
    const std::optional<uid_t> userId = userIdOf(c.account);
    ASSERT_TRUE(userId) << "no account " << c.account;
    std::vector<gid_t> processGroups;
    for (const char* groupName : c.processGroups) {
        const std::optional<gid_t> groupId = groupIdOf(groupName);
        ASSERT_TRUE(groupId) << "no group " << groupName;
        processGroups.push_back(*groupId);
    }

    QStringList names = groupNamesOfUser(*userId, processGroups);
    names.sort();

    EXPECT_EQ(names, c.expectedNames);
    EXPECT_EQ(isAdministratorAccount(*userId, names), c.administrator);
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, GroupsOfAnotherUser,
    ::testing::Values(
        GroupCase{"nobody_in_its_own_group", "nobody", {"nogroup"}, {"nogroup"}, false},
        GroupCase{"daemon_with_only_the_database_groups", "daemon", {}, {"daemon"}, false},
        GroupCase{"daemon_given_sudo_by_its_process", "daemon", {"sudo"}, {"daemon", "sudo"}, true},
        GroupCase{"a_group_without_entry_is_passed_over",
                  "nobody",
                  {nullptr, "nogroup"},
                  {"nogroup"},
                  false},
        GroupCase{"a_user_without_account_has_its_process_groups",
                  nullptr,
                  {"daemon", "sudo"},
                  {"daemon", "sudo"},
                  true},
        GroupCase{"a_user_without_account_or_groups", nullptr, {}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The check the deferred caption makes, in a process of a user who is not
// root, so that the group look-ups run as they do for every ordinary user.
TEST(SystemUserOfAnOrdinaryAccount, IsNoAdministratorAndHasItsName) {
    const testing::ChildOutcome outcome =
        testing::runAsOrdinaryUser(QUORVEL_ORDINARY_USER_PROBE, {"account"});
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    const passwd* account = ::geteuid() == 0 ? ::getpwnam("nobody") : ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    const bool administrator = ::geteuid() != 0 && isAdministrator();
    EXPECT_EQ(outcome.output,
              std::string(account->pw_name) + "\n" + (administrator ? "1" : "0") + "\n");
}

}  // namespace
}  // namespace quorvel::store

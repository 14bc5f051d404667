/*
 * Checks how a log-on name is chosen and who counts as an administrator, mostly on values passed
 * in, so those results do not depend on the machine.
 */
#include "store/system_user.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

}  // namespace
}  // namespace quorvel::store

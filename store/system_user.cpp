#include "store/system_user.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

namespace quorvel::store {

namespace {

// A buffer for the reentrant user and group database calls, grown on ERANGE
// (a group with many members needs more than the usual size).
template <typename Lookup>
bool withGrowingBuffer(Lookup lookup) {
    std::vector<char> buffer(4096);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int result = lookup(buffer);
        if (result != ERANGE) {
            return result == 0;
        }
        buffer.resize(buffer.size() * 4);
    }
    return false;
}

// The process's own groups: its supplementary groups and its effective group.
std::optional<std::vector<gid_t>> groupsOfThisProcess() {
    const int count = ::getgroups(0, nullptr);
    if (count < 0) {
        return std::nullopt;
    }
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (count > 0 && ::getgroups(count, groups.data()) < 0) {
        return std::nullopt;
    }
    groups.push_back(::getegid());
    return groups;
}

// The groups the user database gives the user: the account's own group and
// every group that lists the account as a member. None for an unknown user.
std::vector<gid_t> groupsListedFor(uid_t userId) {
    std::vector<gid_t> groups;
    passwd account{};
    passwd* found = nullptr;
    withGrowingBuffer([&](std::vector<char>& buffer) {
        const int result = ::getpwuid_r(userId, &account, buffer.data(), buffer.size(), &found);
        if (result == 0 && found != nullptr) {
            // The account's name lives in `buffer`, so it is used here.
            int listed = 64;
            std::vector<gid_t> memberOf(static_cast<size_t>(listed));
            if (::getgrouplist(found->pw_name, found->pw_gid, memberOf.data(), &listed) < 0) {
                memberOf.resize(static_cast<size_t>(listed));
                if (::getgrouplist(found->pw_name, found->pw_gid, memberOf.data(), &listed) < 0) {
                    listed = 0;
                }
            }
            groups.assign(memberOf.begin(), memberOf.begin() + listed);
        }
        return result;
    });
    return groups;
}

// The group database's name of a group; nothing when it has no entry.
std::optional<QString> groupName(gid_t groupId) {
    group entry{};
    group* found = nullptr;
    std::optional<QString> name;
    withGrowingBuffer([&](std::vector<char>& buffer) {
        const int result = ::getgrgid_r(groupId, &entry, buffer.data(), buffer.size(), &found);
        if (result == 0 && found != nullptr) {
            // The name lives in `buffer`, which the next attempt or the end of
            // the look-up frees: copy it now.
            name = QString::fromLocal8Bit(found->gr_name);
        }
        return result;
    });
    return name;
}

}  // namespace

QString chooseLogOnName(const char* accountName, const char* userVariable,
                        const char* lognameVariable) {
    for (const char* candidate : {accountName, userVariable, lognameVariable}) {
        if (candidate != nullptr && *candidate != '\0') {
            return QString::fromLocal8Bit(candidate).left(kMaxLogOnNameLength);
        }
    }
    return {};
}

bool isAdministratorAccount(uid_t effectiveUserId, const QStringList& groupNames) {
    if (effectiveUserId == 0) {
        return true;
    }
    for (const QString& name : groupNames) {
        if (name == QLatin1String("sudo") || name == QLatin1String("wheel") ||
            name == QLatin1String("admin")) {
            return true;
        }
    }
    return false;
}

QString logOnName() {
    passwd account{};
    passwd* found = nullptr;
    QString name;
    withGrowingBuffer([&](std::vector<char>& buffer) {
        const int result =
            ::getpwuid_r(::geteuid(), &account, buffer.data(), buffer.size(), &found);
        if (result == 0) {
            // Read the name while the buffer that holds it still exists.
            name = chooseLogOnName(found != nullptr ? found->pw_name : nullptr, std::getenv("USER"),
                                   std::getenv("LOGNAME"));
        }
        return result;
    });
    if (found == nullptr) {
        name = chooseLogOnName(nullptr, std::getenv("USER"), std::getenv("LOGNAME"));
    }
    return name;
}

QStringList groupNamesOfUser(uid_t userId, const std::vector<gid_t>& processGroups) {
    std::vector<gid_t> groups = processGroups;
    // Groups given to the user in the group database count even when this
    // session was started before the user joined them.
    const std::vector<gid_t> listed = groupsListedFor(userId);
    groups.insert(groups.end(), listed.begin(), listed.end());
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());

    QStringList names;
    for (const gid_t groupId : groups) {
        if (std::optional<QString> name = groupName(groupId)) {
            names.append(*name);
        }
    }
    return names;
}

bool isAdministrator() {
    const uid_t userId = ::geteuid();
    if (userId == 0) {
        return true;
    }
    const std::optional<std::vector<gid_t>> processGroups = groupsOfThisProcess();
    if (!processGroups) {
        return false;
    }
    return isAdministratorAccount(userId, groupNamesOfUser(userId, *processGroups));
}

}  // namespace quorvel::store

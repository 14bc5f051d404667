#include "store/system_user.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

// The names of every group the effective user is in: the process's own groups and
// the groups the user database lists for the user.
bool groupNamesOfEffectiveUser(QStringList& names) {
    std::vector<gid_t> groups;
    const int count = ::getgroups(0, nullptr);
    if (count < 0) {
        return false;
    }
    groups.resize(static_cast<size_t>(count));
    if (count > 0 && ::getgroups(count, groups.data()) < 0) {
        return false;
    }
    groups.push_back(::getegid());

    passwd account{};
    passwd* found = nullptr;
    withGrowingBuffer([&](std::vector<char>& buffer) {
        const int result =
            ::getpwuid_r(::geteuid(), &account, buffer.data(), buffer.size(), &found);
        if (result == 0 && found != nullptr) {
            // Groups given to the user in the group database count even when
            // this session was started before the user joined them.
            int listed = 64;
            std::vector<gid_t> memberOf(static_cast<size_t>(listed));
            if (::getgrouplist(found->pw_name, found->pw_gid, memberOf.data(), &listed) < 0) {
                memberOf.resize(static_cast<size_t>(listed));
                if (::getgrouplist(found->pw_name, found->pw_gid, memberOf.data(), &listed) < 0) {
                    listed = 0;
                }
            }
            groups.insert(groups.end(), memberOf.begin(), memberOf.begin() + listed);
        }
        return result;
    });

    for (const gid_t gid : groups) {
        group entry{};
        group* result = nullptr;
        const bool ok = withGrowingBuffer([&](std::vector<char>& buffer) {
            return ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &result);
        });
        if (ok && result != nullptr) {
            names.append(QString::fromLocal8Bit(result->gr_name));
        }
    }
    return true;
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

bool isAdministrator() {
    if (::geteuid() == 0) {
        return true;
    }
    QStringList names;
    if (!groupNamesOfEffectiveUser(names)) {
        return false;
    }
    return isAdministratorAccount(::geteuid(), names);
}

}  // namespace quorvel::store

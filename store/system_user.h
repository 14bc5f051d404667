#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <vector>

namespace quorvel::store {

// The log-on name is stamped into CREATEDBY and MODIFIEDBY; longer names are cut.
inline constexpr qsizetype kMaxLogOnNameLength = 253;

// The effective user's name from the user database, else $USER, else $LOGNAME;
// at most kMaxLogOnNameLength characters; empty when none is known.
QString logOnName();

// True when the effective user is root or belongs to the group sudo, wheel or
// admin; false on any failure to find out.
bool isAdministrator();

// The rules of the two functions above, on given facts (a null text for a
// source that gave nothing).
QString chooseLogOnName(const char* accountName, const char* userVariable,
                        const char* lognameVariable);
bool isAdministratorAccount(uid_t effectiveUserId, const QStringList& groupNames);

// The names of the groups a user is in, read from the real group database:
// `processGroups` (the groups of the process that runs as the user) and the
// groups the database gives the user's account, each name once. A group
// without an entry in the database is passed over. isAdministrator() asks this
// for the running process; tests ask it about other accounts.
QStringList groupNamesOfUser(uid_t userId, const std::vector<gid_t>& processGroups);

}  // namespace quorvel::store

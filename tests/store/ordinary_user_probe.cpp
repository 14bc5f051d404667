// A small program that the store tests run as a user who is not root (see
// other_user_process.h), so that the paths only ordinary users take run under
// the sanitizers even where the tests themselves run as root.
//
//   ordinary_user_probe account
//       prints the log-on name and whether the user is an administrator (1/0)
//   ordinary_user_probe settings PATH
//       writes two keys to the settings file PATH, then prints every read-only
//       notice it was given ("notice: ...") and the two keys as read back

#include "engine/errors.h"
#include "store/read_only_notice.h"
#include "store/settings_file.h"
#include "store/system_user.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void print(const QString& line) {
    std::fputs((line.toStdString() + "\n").c_str(), stdout);
}

int account() {
    print(quorvel::store::logOnName());
    print(quorvel::store::isAdministrator() ? QStringLiteral("1") : QStringLiteral("0"));
    return 0;
}

int settings(const char* path) {
    QStringList notices;
    const quorvel::store::ReadOnlyNoticeHook hook(
        [&notices](const QString& text) { notices << text; });
    quorvel::store::SettingsFile file(QString::fromLocal8Bit(path));
    file.writeString("Settings", "IDFlag", "x");
    file.writeString("Settings", "Closed", "Done");
    for (const QString& notice : notices) {
        print("notice: " + notice);
    }
    print(file.readString("Settings", "IDFlag", "<absent>"));
    print(file.readString("Settings", "Closed", "<absent>"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 2 && std::strcmp(argv[1], "account") == 0) {
            return account();
        }
        if (argc == 3 && std::strcmp(argv[1], "settings") == 0) {
            return settings(argv[2]);
        }
    } catch (const quorvel::Exception& failure) {
        print(QString::fromStdString(failure.report()));
        return 1;
    }
    std::fputs("usage: ordinary_user_probe account | settings PATH\n", stderr);
    return 2;
}

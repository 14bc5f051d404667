// A small program that the store tests run as a user who is not root (see
// other_user_process.h), so that the paths only ordinary users take run under
// the sanitizers even where the tests themselves run as root.
//
//   ordinary_user_probe account
//       prints the log-on name and whether the user is an administrator (1/0)

#include "engine/errors.h"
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

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 2 && std::strcmp(argv[1], "account") == 0) {
            return account();
        }
    } catch (const quorvel::Exception& failure) {
        print(QString::fromStdString(failure.report()));
        return 1;
    }
    std::fputs("usage: ordinary_user_probe account\n", stderr);
    return 2;
}

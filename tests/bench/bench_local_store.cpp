// The local user store at start-up: opens the store file, reads N stored accounts (one
// query) and unprotects their passwords and tokens, as a fresh run of the app does.
// Each run starts closed, with a protection that has not read its key file yet.
//
//   bench_local_store [N] [runs] [dir]   default: N = 20, 50 runs; target: well under 50 ms
//
// With a directory the store is kept there, and a second call finds it filled: its
// first run then also loads the SQLite driver, as the first use in the app does.

#include "controller/db_provider.h"
#include "controller/login_register_local_db_controller.h"
#include "platform/data_protection.h"
#include "wait_for_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void useStore(const QDir &dir) {
    DBProviderOptions options;
    options.databasePath = dir.filePath(DBProvider::databaseFileName());
    options.protection = createUserDataProtection(dir.filePath(QStringLiteral("key")));
    DBProvider::db().reset(std::move(options));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int count = args.size() > 0 ? args[0].toInt() : 20;
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 50;

    QTemporaryDir temporary;
    const QDir dir(args.size() > 2 ? args[2] : temporary.path());
    const bool filled = dir.exists(DBProvider::databaseFileName());
    useStore(dir);
    for (int i = 0; i < count && !filled; ++i) {
        User user;
        user.email = QStringLiteral("nutzer%1@bench.example").arg(i);
        user.password = QStringLiteral("Passwort#%1-Lueften").arg(i);
        user.token = QStringLiteral("token-%1-").arg(i) + QString(400, QLatin1Char('x'));
        user.pushNotificationOnGuids = {QString::number(5000 + i), QString::number(6000 + i)};
        waitForTask(LoginRegisterLocalDBController::saveNewUserToLocalDB(user));
    }

    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        useStore(dir); // closed again, key not read yet
        QElapsedTimer timer;
        timer.start();
        const QList<User> users = waitForTask(LoginRegisterLocalDBController::getUsersFromLocalDB());
        times << timer.nsecsElapsed() / 1e6;
        if (users.size() != count || users.last().storedSecretUnreadable || users.last().password.isEmpty()) {
            std::fprintf(stderr, "read %lld accounts, expected %d readable ones\n",
                         static_cast<long long>(users.size()), count);
            return 1;
        }
    }
    DBProvider::db().reset();
    const double first = times.first();
    std::sort(times.begin(), times.end());
    std::printf("open + read %d accounts + unprotect their secrets, %d runs: first %.2f ms, min %.2f ms, "
                "median %.2f ms, max %.2f ms (target < 50 ms)\n",
                count, runs, first, times.first(), times[times.size() / 2], times.last());
    return times[times.size() / 2] < 50.0 ? 0 : 1;
}

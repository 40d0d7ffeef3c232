// The silent sign-in at start, as the waiting page runs it: the local store is opened,
// its N accounts are read with one query and their secrets unprotected, and the
// remembered account is signed in; then its units are loaded from the in-process
// simulator and the start page opens. Each run starts with the store closed and a
// protection that has not read its key file yet, as a fresh start of the app.
//
//   bench_silent_sign_in [N] [runs]   default: N = 20 stored accounts, 50 runs
//
// Prints the time until the account is signed in (target well under 50 ms) and until
// the start page is open (this includes the HTTP requests of the unit list).

#include "sim_state_fixture.h"

#include "change_notifier/account_part.h"
#include "controller/db_provider.h"
#include "controller/login_register_local_db_controller.h"
#include "platform/data_protection.h"
#include "platform/key_value_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace statetest;

namespace {

const QString kRemembered = QStringLiteral("bench@bench.example");

QByteArray benchScenario() {
    return R"({
  "settings": {"liveData": false},
  "accounts": [{"email": "bench@bench.example", "password": "Lueften#2026", "units": [31]}],
  "units": [{"guid": 31, "productId": 14675, "softwareVersion": "V1.29", "values": {"NameLueftung": "Haus"}}]
})";
}

void useStore(const QTemporaryDir &dir) {
    DBProviderOptions options;
    options.databasePath = dir.filePath(DBProvider::databaseFileName());
    options.protection = createUserDataProtection(dir.path());
    DBProvider::db().reset(std::move(options));
}

struct Figures {
    QList<double> values;
    QString text() {
        const double first = values.first();
        std::sort(values.begin(), values.end());
        return QStringLiteral("first %1 ms, min %2 ms, median %3 ms, max %4 ms")
            .arg(first, 0, 'f', 2)
            .arg(values.first(), 0, 'f', 2)
            .arg(median(), 0, 'f', 2)
            .arg(values.last(), 0, 'f', 2);
    }
    double median() const {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int count = args.size() > 0 ? std::max(1, args[0].toInt()) : 20;
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 50;

    QTemporaryDir dir;
    SimFixture f(benchScenario());
    AccountPart &account = *f.provider->account();
    openPrefs(dir.filePath(QStringLiteral("settings.ini")));
    useStore(dir);
    for (int i = 0; i < count; ++i) {
        User user;
        const bool remembered = i == count - 1; // the last row: every row is read before it is found
        user.email = remembered ? kRemembered : QStringLiteral("nutzer%1@bench.example").arg(i);
        user.password = QStringLiteral("Passwort#%1-Lueften").arg(i);
        user.token = remembered ? interpretLoginReply(waitForTask(f.core().accountClient().login(
                                      kRemembered, QStringLiteral("Lueften#2026"), QStringLiteral("de"))))
                                : QStringLiteral("token-%1-").arg(i) + QString(400, QLatin1Char('x'));
        user.pushNotificationOnGuids = {QString::number(5000 + i)};
        waitForTask(LoginRegisterLocalDBController::saveNewUserToLocalDB(user));
    }
    prefs().setString(KeyValueSettings::emailKey(), kRemembered);

    Figures signedIn;
    Figures startPage;
    QElapsedTimer timer;
    double signedInAt = 0;
    QObject::connect(&f.core(), &StateCore::sessionChanged, [&] {
        if (f.core().currentUser())
            signedInAt = timer.nsecsElapsed() / 1e6;
    });
    for (int run = 0; run < runs; ++run) {
        f.core().signOut();
        f.navigator.pushAndRemoveAll(QStringLiteral("/VelWaitingPage"));
        useStore(dir); // closed again, key not read yet
        signedInAt = 0;
        timer.start();
        waitForTask(account.waitingPageFlow());
        const double total = timer.nsecsElapsed() / 1e6;
        if (account.email() != kRemembered || f.navigator.routes() != QStringList{"/CurrentValuesPage"} ||
            account.localUsers().size() != count) {
            std::fprintf(stderr, "run %d did not sign in silently: %s\n", run,
                         qPrintable(f.navigator.routes().join(QLatin1Char(' '))));
            return 1;
        }
        signedIn.values << signedInAt;
        startPage.values << total;
    }
    DBProvider::db().reset();
    const double median = signedIn.median();
    std::printf("silent sign-in with %d stored accounts, %d runs\n  signed in (store opened, rows read, "
                "secrets unprotected): %s (target < 50 ms)\n  start page open (with the unit list from the "
                "simulator): %s\n",
                count, runs, qPrintable(signedIn.text()), qPrintable(startPage.text()));
    return median < 50.0 ? 0 : 1;
}

// login and logout.
#include "change_notifier/account_part.h"
#include "change_notifier/state_core.h"
#include "password_prompt.h"
#include "subcommands.h"

QCoro::Task<int> runLogin(CliCall call) {
    CliSession &session = *call.session;
    const QString email = call.arguments.value(0).trimmed();
    const QString password = readPassword(session.err());
    if (password.isEmpty())
        throw CliError{exitUsage, QStringLiteral("Es wurde kein Passwort eingegeben.")};
    co_await session.signIn(email, password);
    session.err() << QStringLiteral("Angemeldet als %1 (%2 Lüftungsgeräte).")
                         .arg(session.account().email())
                         .arg(session.core().units().size())
                  << Qt::endl;
    co_return exitDone;
}

QCoro::Task<int> runLogout(CliCall call) {
    CliSession &session = *call.session;
    const QString email = session.account().email();
    // The app's sign-out: the token is forgotten here and in the store, whatever the
    // service answered; a failure of the request is reported all the same.
    co_await session.account().logoutPageFlow();
    session.failIfDialogsShown();
    session.err() << QStringLiteral("%1 ist abgemeldet.").arg(email) << Qt::endl;
    co_return exitDone;
}

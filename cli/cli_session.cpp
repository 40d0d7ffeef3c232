/*
 * Builds the app's state object for the command line and drives sign-in and progress output on it.
 * The constructor sets up navigator, dialog service and console before the state object, which
 * gets raw pointers to the first two. Sign-in goes through the account part; the console's dialog
 * count then tells whether a failure was reported, and the failure leaves as a CliError.
 */
#include "cli_session.h"

#include "change_notifier/account_part.h"
#include "change_notifier/change_provider.h"
#include "change_notifier/command_progress_model.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/programs_part.h"
#include "change_notifier/state_core.h"
#include "change_notifier/state_services.h"
#include "change_notifier/units_part.h"
#include "console_dialogs.h"
#include "foundation/branding.h"
#include "foundation/routes.h"
#include "generated/intl/l10n.h"
#include "navigation/navigator.h"
#include "navigation/vel_show_dialog.h"
#include "platform/app_http_client.h"

namespace {

const QString notSignedInText =
    QStringLiteral("Sie sind nicht angemeldet. Bitte melden Sie sich an: vel-ventaro-cli login E-MAIL");

} // namespace

CliSession::CliSession(AppSettings settings, QTextStream &err, QObject *parent)
    : QObject(parent)
    , m_err(err)
    , m_navigator(std::make_unique<Navigator>()) {
    m_dialogs = std::make_unique<VelShowDialog>(*m_navigator);
    m_dialogs->setCaptionLookup([](const QString &key) { return S::text(key); });
    m_console = std::make_unique<ConsoleDialogs>(*m_navigator, err);

    ChangeProviderServices services;
    // The client is made first, because the next line moves the settings away.
    services.http = makeAppHttpClient(settings);
    services.settings = std::move(settings);
    services.navigator = m_navigator.get();
    services.dialogs = m_dialogs.get();
    services.customerId = [] { return getCurrentCustomerId(); };
    m_state = std::make_unique<ChangeProvider>(services);
    // The app's first page; the pages the state object opens go on top and stay unseen.
    m_navigator->push(QString::fromLatin1(routes::velWaitingPage));
}

// Defaulted here, where the types behind the unique_ptr members are complete. The state object is
// declared after the navigator and dialogs it points to, so it is destroyed before them.
CliSession::~CliSession() = default;

StateCore &CliSession::core() const {
    return m_state->core();
}
UnitsPart &CliSession::units() const {
    return *m_state->units();
}
CommandsPart &CliSession::commands() const {
    return *m_state->commands();
}
ProgramsPart &CliSession::programs() const {
    return *m_state->programs();
}
AccountPart &CliSession::account() const {
    return *m_state->account();
}

QString CliSession::language() const {
    return S().locale();
}

QCoro::Task<> CliSession::signInSilently() {
    co_await account().handleLoginAndNavigation(QString(), QString(), std::nullopt, language());
    if (!account().signedIn()) {
        // A dialog's failure goes first, as its reason is already written; only a silent failure
        // ends with exitNotSignedIn.
        failIfDialogsShown();
        throw CliError{exitNotSignedIn, notSignedInText};
    }
    // Being signed in does not rule out a reported failure, so the count is checked here too.
    failIfDialogsShown();
    core().displayUserList();
}

QCoro::Task<> CliSession::signIn(QString email, QString password) {
    co_await account().handleLoginAndNavigation(email, password, 1, language());
    // Checked before signedIn(), so the general text below appears only when no dialog gave a
    // reason.
    failIfDialogsShown();
    if (!account().signedIn())
        throw CliError{exitFailed, QStringLiteral("Die Anmeldung war nicht erfolgreich.")};
    core().displayUserList();
}

void CliSession::failIfDialogsShown() const {
    if (m_console->count() > 0)
        throw CliError{exitFailed, QString()};
}

void CliSession::reportProgress() {
    CommandProgressModel *progress = commands().commandProgress();
    connect(progress, &QAbstractItemModel::rowsInserted, this, &CliSession::printProgressRows);
    connect(progress, &QAbstractItemModel::dataChanged, this, &CliSession::printProgressRows);
    connect(progress, &QAbstractItemModel::modelReset, this, [this] { m_printedProgress.clear(); });
}

// Runs over all rows on each signal and prints only lines that differ from the last print. With
// two rows printed, a state change in the second writes one line.
void CliSession::printProgressRows() {
    const QList<CommandProgressModel::Row> &rows = commands().commandProgress()->rows();
    m_printedProgress.resize(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CommandProgressModel::Entry &row = *rows[i];
        QString line = row.name + QStringLiteral(": ") + CommandProgressModel::stateText(row.state);
        if (!row.message.isEmpty())
            line += QStringLiteral(" (") + row.message + QLatin1Char(')');
        if (m_printedProgress[i] == line)
            continue;
        m_printedProgress[i] = line;
        m_err << line << Qt::endl;
    }
}

#pragma once

#include "controller/login_register_controller.h"
#include "controller/ventilation_unit_controller.h"
#include "model/status.h"
#include "model/unit_types.h"
#include "model/user.h"
#include "platform/app_settings.h"
#include "platform/http_client.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcState)

class Navigator;
class VelShowDialog;

// Which kind of error dialog the periodic refresh has open.
enum class LastPushedWidget { exception, httpstatusexception, socketexception, socketexceptionnointernet };

// Everything the state object talks to, handed in once at start-up (tests hand in
// their own navigator, clock and a client pointed at the simulator).
struct ChangeProviderServices {
    std::shared_ptr<HttpClient> http;
    AppSettings settings;
    Navigator *navigator = nullptr;
    VelShowDialog *dialogs = nullptr;
    std::function<int()> customerId;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// The one observable state object of the app. Screens read it and call its operations;
// after each change it notifies its listeners once (the signal changed()), and QML
// bindings re-evaluate through `revision`.
//
// Units are shared objects: the signed-in user's list owns them, and the current unit
// and the displayed list point into it. A reload replaces a unit object as a whole.
class ChangeProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY changed)

public:
    using UnitPtr = std::shared_ptr<VentilationUnit>;
    using UnitList = QList<UnitPtr>;
    using Action = std::function<QCoro::Task<>()>;

    explicit ChangeProvider(ChangeProviderServices services, QObject *parent = nullptr);
    ~ChangeProvider() override;

    // --- clients and services ---------------------------------------------------------
    LoginRegisterController loginRegisterController;
    VentilationUnitController ventilationUnitController;
    Navigator &navigator() const { return *m_services.navigator; }
    VelShowDialog &dialogs() const { return *m_services.dialogs; }
    const AppSettings &settings() const { return m_services.settings; }
    QDateTime now() const { return m_services.now(); }

    // --- state ----------------------------------------------------------------------------
    Status status = Status::IsReady;
    bool isLoading() const { return status == Status::IsLoading; }
    const QString &loadingText() const { return m_loadingText; }

    bool isNewUser = false;
    QList<User> localUsers;
    std::optional<User> currentUser;
    UnitPtr currentVentilationUnit;

    std::optional<int> selectedWeekday;
    std::optional<int> selectedSwitchPointIndex;
    std::optional<int> selectedWeekdaySource;
    QList<int> selectedWeekdayDestinations;
    std::optional<bool> isVentilationTimeProgram;

    UnitList foundVentilationUnits;
    UnitPtr selectedVentilationUnitFound;
    QList<PairedUser> pairedUsers;

    QString timeProgramErrorText;
    std::optional<LastPushedWidget> lastPushedWidget;
    QString lastErrorMessage;

    QString searchTextController; // the text of the home page's search field
    bool sortAscending = false;
    bool errorFilterActive = false;
    QList<qint64> unitsForModification; // a set kept in insertion order
    int selectedProductId = 0;
    qint64 selectedFeatureWord = 0;
    bool allOfTypeSelected = false;

    // The units the home page lists: the user's own list (after loading and when the
    // error filter is switched off) or a list of its own (after search or filter).
    const UnitList &displayedVentilationUnits() const;
    bool displaysUserList() const { return m_displayedIsUserList; }

    // --- notification and loading status --------------------------------------------------
    int revision() const { return m_revision; }
    void notifyListeners();
    void setStatusIsLoading(const QString &text);
    void setStatusIsReady();

    // Runs a user action. A failure is shown in one dialog (and awaited); afterwards the
    // status is ready again, with a notification when `notify` is set. Failures of the
    // action never escape; a failure of the dialog itself does, after the same reset.
    QCoro::Task<> internetRequestLoading(Action action, bool notify = true);

    // --- units ----------------------------------------------------------------------------
    // Reads one unit's snapshot and builds the typed unit with its time programs.
    QCoro::Task<UnitPtr> getVentilationUnitDetail(qint64 guid);
    // Rebuilds the signed-in user's unit list, product id by product id.
    QCoro::Task<> getAllVentilationUnitsPairedWithCurrentUser();
    // Reloads the open unit; failures are shown without repeating an open dialog.
    QCoro::Task<> updateVentilationUnitData();
    // Builds the unit a decoded snapshot describes, loading its programs when supported.
    QCoro::Task<UnitPtr> createVentilationUnit(const nlohmann::json &snapshot);
    // Loads one time program: seven days, or none (the reason is then in
    // timeProgramErrorText).
    QCoro::Task<std::optional<QList<Weekday>>> getTimeProgram(UnitPtr unit, int programNumber);

    // Reads the streamed reply of a unit on the LAN and gives its JSON text, removing a
    // chunk-length line in front of it. Stops reading (and closes the connection) as soon
    // as the JSON is complete: units keep the connection open after it.
    QCoro::Task<QString> getJsonFromChunkedParameterHttpResponse(HttpStream &reply);

    UnitPtr getVentilationUnitByGuid(qint64 guid) const;
    void setCurrentVentilationUnit(UnitPtr unit);

    // --- home list --------------------------------------------------------------------------
    void filterList(const QString &text);
    void sortVentilationUnitsAlphabetic();
    void filterVentilationUnitsErrorState();
    void onPressLongVentilationUnitsIndexForModification(qint64 guid, int productId, qint64 featureWordValue);
    QString getTooltipMessageText(qint64 guid) const;
    // The home page's pull-to-refresh.
    QCoro::Task<> reloadVentilationUnits();

    // --- texts and links of the current unit -------------------------------------------------
    QString getOperationModeTooltipText() const;
    QString getLinkChangeFilterWebsite() const;
    QString getLinkDataSheetWebsite() const;

    // The route to open after sign-in: the one unit's values, discovery, or the home page.
    QString getCorrectStartPage();

signals:
    void changed();

private:
    struct ShownFailure {
        QString title;
        QString text;
        std::optional<LastPushedWidget> refreshKind; // none: a CustomException
    };
    struct TimeProgramResult {
        std::optional<QList<Weekday>> days;
        QString error;
    };

    ShownFailure describeFailure(std::exception_ptr failure, bool generalWrapper) const;
    QCoro::Task<> showRefreshFailure(std::exception_ptr failure);
    QCoro::Task<> showOkDialog(QString title, QString text);
    QCoro::Task<TimeProgramResult> loadTimeProgram(UnitPtr unit, int programNumber);
    QString accessToken() const;
    UnitList &displayedList();
    void resetLoadingStatus(bool notify);

    ChangeProviderServices m_services;
    QString m_loadingText;
    int m_revision = 0;
    bool m_displayedIsUserList = false;
    UnitList m_displayedOwn;
};

#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The named routes of the page stack. The names are part of the navigation
// contract (push notifications and stored state refer to them), so they are kept
// exactly as they have always been spelled, "/MyProfilPage" included.
namespace routes {

inline constexpr char homePage[] = "/HomePage";
inline constexpr char currentValuesPage[] = "/CurrentValuesPage";
inline constexpr char myProfilPage[] = "/MyProfilPage";
inline constexpr char settingsPage[] = "/SettingsPage";
inline constexpr char velWaitingPage[] = "/VelWaitingPage";
inline constexpr char velWaitingLogoutPage[] = "/VelWaitingLogoutPage";
inline constexpr char loginRegisterPage[] = "/LoginRegisterPage";
inline constexpr char loginPage[] = "/LoginPage";
inline constexpr char registerPage[] = "/RegisterPage";
inline constexpr char changePasswordPage[] = "/ChangePasswordPage";
inline constexpr char timeSwitchSettingPage[] = "/TimeSwitchSettingPage";
inline constexpr char timeSwitchSettingCopyPage[] = "/TimeSwitchSettingCopyPage";
inline constexpr char timeSwitchCopySourcePage[] = "/TimeSwitchCopySourcePage";
inline constexpr char timeSwitchCopyDestinationPage[] = "/TimeSwitchCopyDestinationPage";
inline constexpr char findDevicesLocalNetworkPage[] = "/FindDevicesLocalNetworkPage";
inline constexpr char selectFoundedDevicePage[] = "/SelectFoundedDevicePage";
inline constexpr char helpPagePairingDevice[] = "/HelpPagePairingDevice";
inline constexpr char helpPairingSelectBDEPage[] = "/HelpPairingSelectBDEPage";
inline constexpr char helpPairingMiniPage[] = "/HelpPairingMiniPage";
inline constexpr char helpPairingSmartPage[] = "/HelpPairingSmartPage";
inline constexpr char helpPairingTouchPage[] = "/HelpPairingTouchPage";
inline constexpr char changeUserModePage[] = "/ChangeUserModePage";
inline constexpr char deviceErrorPage[] = "/DeviceErrorPage";
inline constexpr char filterMessagePage[] = "/FilterMessagePage";
inline constexpr char aureloFilterMessagePage[] = "/AureloFilterMessagePage";
inline constexpr char dataNotUpToDatePage[] = "/DataNotUpToDatePage";
inline constexpr char instructionPage[] = "/InstructionPage";
inline constexpr char aureloInstructionPage[] = "/AureloInstructionPage";
inline constexpr char setPairingInfos[] = "/SetPairingInfos";
inline constexpr char velImpressumPage[] = "/VelImpressumPage";
inline constexpr char aureloImpressumPage[] = "/AureloImpressumPage";
inline constexpr char contactInstallerPage[] = "/ContactInstallerPage";
inline constexpr char filterPlannerPage[] = "/FilterPlannerPage";

// The first page: it signs the remembered account in and opens the start page.
inline constexpr const char *initialRoute = velWaitingPage;

// A route and the page it opens: views/<page>.qml (every page is created afresh when
// opened). This table is the only list of routes; the page stack in QML reads it through
// the `Routes` singleton. A new route is a constant above and one row here.
struct RouteEntry {
    const char *route;
    const char *page;
};

inline constexpr auto routeTable = std::to_array<RouteEntry>({
    {homePage, "HomePage"},
    {currentValuesPage, "CurrentValuesPage"},
    {myProfilPage, "MyProfilePage"},
    {settingsPage, "SettingsPage"},
    {velWaitingPage, "VelWaitingPage"},
    {velWaitingLogoutPage, "VelWaitingLogoutPage"},
    {loginRegisterPage, "LoginRegisterPage"},
    {loginPage, "LoginPage"},
    {registerPage, "RegisterPage"},
    {changePasswordPage, "ChangePasswordPage"},
    {timeSwitchSettingPage, "TimeSwitchSettingPage"},
    {timeSwitchSettingCopyPage, "TimeSwitchSettingCopyPage"},
    {timeSwitchCopySourcePage, "TimeSwitchCopySourcePage"},
    {timeSwitchCopyDestinationPage, "TimeSwitchCopyDestinationPage"},
    {findDevicesLocalNetworkPage, "FindDevicesLocalNetworkPage"},
    {selectFoundedDevicePage, "SelectFoundedDevicePage"},
    {helpPagePairingDevice, "HelpPagePairingDevice"},
    {helpPairingSelectBDEPage, "HelpPairingSelectBDEPage"},
    {helpPairingMiniPage, "HelpPairingMiniPage"},
    {helpPairingSmartPage, "HelpPairingSmartPage"},
    {helpPairingTouchPage, "HelpPairingTouchPage"},
    {changeUserModePage, "ChangeUserModePage"},
    {deviceErrorPage, "DeviceErrorPage"},
    {filterMessagePage, "FilterMessagePage"},
    {aureloFilterMessagePage, "AureloFilterMessagePage"},
    {dataNotUpToDatePage, "DataNotUpToDatePage"},
    {instructionPage, "InstructionPage"},
    {aureloInstructionPage, "AureloInstructionPage"},
    {setPairingInfos, "SetPairingInfos"},
    {velImpressumPage, "VelImpressumPage"},
    {aureloImpressumPage, "AureloImpressumPage"},
    {contactInstallerPage, "ContactInstallerPage"},
    {filterPlannerPage, "FilterPlannerPage"},
});

// All route names, in the order of the table.
const QStringList &allRoutes();

// The page class of a route, or an empty text for a name that is no route.
QString pageOfRoute(const QString &route);

// The page file (views/<file>.qml) of a page stack entry's name: the page of a route, or
// the name itself for a page kind opened without a route ("WebViewPage"). Empty for a
// name that starts with "/" but is no route.
QString pageFileOf(const QString &name);

} // namespace routes

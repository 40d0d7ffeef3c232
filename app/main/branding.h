#pragma once

#include <QString>

#include <optional>

// The brandings the app can be built for. The order is fixed: the build option
// VEL_BRANDING selects one by its index (0 vel, 1 morva, 2 aurelo).
enum class AppLogo { vel, morva, aurelo };

// The branding of this build.
extern const AppLogo logo;

// One row of the branding table: everything that changes with the branding.
struct BrandingData {
    AppLogo logo;
    const char *appName;
    const char *fullLogoPath;
    const char *smallLogoPath;
    const char *expertModePath;
    const char *standardModePath;
    const char *defaultUnitImagePath;
    int customerId;
    // Defaults of the service contact shown when a unit needs a firmware update.
    const char *serviceTelephone;
    const char *serviceEmail;
};

const BrandingData &brandingData(AppLogo branding = logo);

// Every function answers for the branding of this build unless one is given.
QString getCorrectAppName(AppLogo branding = logo);
QString getCorrectFullLogoPath(AppLogo branding = logo);
QString getCorrectSmallLogoPath(AppLogo branding = logo);
QString getCorrectExpertModePath(AppLogo branding = logo);
QString getCorrectStandardModePath(AppLogo branding = logo);
QString getCorrectDefaultUnitImagePath(AppLogo branding = logo);
int getCurrentCustomerId(AppLogo branding = logo);
QString getCorrectServiceTelephone(AppLogo branding = logo);
QString getCorrectServiceEmail(AppLogo branding = logo);

// The picture of a unit by the value of its "UnitName" parameter; a model the app
// does not know (or no name at all) gets the branding's default picture.
QString getCorrectImagePath(const std::optional<QString> &unitNameValue, AppLogo branding = logo);

// The pictures are drawn as SVG: the file (below the app folder) that serves a picture
// path such as "assets/img/Vel50.png" or "assets/img/himmel.jpg".
QString assetFilePath(const QString &picturePath);

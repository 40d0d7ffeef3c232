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

// The branding's web site and the imprint of the company behind it. A branding fills
// the legal lines of its company form and leaves the others empty: a company entered
// in the Austrian company register (vatNumber .. seat), or a limited partnership in the
// German commercial register (partnerCompany .. directorRegisterNumber).
struct BrandingImprint {
    const char *webHost; // host of the web site, without scheme
    const char *companyName;
    const char *street;
    const char *postalCodeAndTown; // with the country prefix, "A-4600 Wels"
    const char *telephone;         // as printed; the dial string drops blanks and dashes
    const char *email;
    const char *vatNumber;             // "UID-Nr."
    const char *companyRegisterNumber; // "Firmenbuchnummer"
    const char *registerCourt;         // "Firmenbuchgericht"
    const char *seat;                  // postal code and town of the registered seat
    const char *partnerCompany;        // personally liable partner
    const char *partnerRegisterCourt;  // town of its register court
    const char *partnerRegisterNumber; // its number after "HRA "
    const char *managingDirector;
    const char *directorRegisterCourt;
    const char *directorRegisterNumber; // number after "HRB "
};

const BrandingImprint &brandingImprint(AppLogo branding = logo);
// The host of the branding's web site ("www.vel-ventaro.example").
QString getCorrectWebHost(AppLogo branding = logo);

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

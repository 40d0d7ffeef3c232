#include "foundation/branding.h"

#include <array>
#include <utility>

#ifndef VEL_BRANDING
#define VEL_BRANDING 0
#endif
static_assert(VEL_BRANDING >= 0 && VEL_BRANDING <= 2,
              "VEL_BRANDING must be 0 (vel), 1 (morva) or 2 (aurelo)");

const AppLogo logo = static_cast<AppLogo>(VEL_BRANDING);

namespace {

constexpr std::array<BrandingData, 3> kBrandings{{
    {AppLogo::vel, "Vel Ventaro", "assets/logos/vel_big.png", "assets/logos/vel.png",
     "assets/img/expertenModus.png", "assets/img/standardModus.png",
     "assets/img/default_vel_ventilation_unit.png", 10, "+49 800 1234567", "service@vel.example"},
    {AppLogo::morva, "MORVA Ventaro", "assets/logos/lirano.png", "assets/logos/lirano_launcher.png",
     "assets/img/expertenModus_lirano.png", "assets/img/standardModus_lirano.png",
     "assets/img/default_lirano_ventilation_unit.png", 12, "+49 800 1234568", "service@morva.example"},
    {AppLogo::aurelo, "aurelo Ventaro", "assets/logos/aurelo.png", "assets/logos/aurelo_launcher.png",
     "assets/img/expertenModus_aurelo.png", "assets/img/standardModus_aurelo.png",
     "assets/img/default_aurelo_ventilation_unit.png", 11, "+49 800 1234569", "service@aurelo.example"},
}};

// All names, numbers and addresses are made up; the domains are reserved for examples.
constexpr std::array<BrandingImprint, 3> kImprints{{
    {"www.vel-ventaro.example", "Vel Lüftungstechnik GmbH", "Frischluftstraße 12", "A-4600 Wels",
     "+43 7242 00000-0", "office@vel-ventaro.example", "ATU00000000", "FN 000000 a", "Landesgericht Wels",
     "4600 Wels", "", "", "", "", "", ""},
    {"www.morva.example", "MORVA Raumklima GmbH", "Am Luftweg 3", "A-5020 Salzburg", "+43 662 00000-0",
     "office@morva.example", "ATU00000001", "FN 000001 b", "Landesgericht Salzburg", "5020 Salzburg", "", "",
     "", "", "", ""},
    {"www.aurelo.example", "aurelo Wohnraumlüftung GmbH & Co. KG", "Zuluftweg 7", "D-87600 Kaufbeuren",
     "+49 8341 0000-0", "info@aurelo.example", "", "", "", "", "aurelo Verwaltungs GmbH", "Kempten", "0000",
     "Erika Mustermann", "Kempten", "0001"},
}};

// Model names as the units report them, and their pictures.
constexpr std::array<std::pair<const char *, const char *>, 7> kUnitPictures{{
    {"Vel50", "assets/img/Vel50.png"},
    {"Vel50QZ", "assets/img/Vel50QZ.png"},
    {"Vel50T", "assets/img/Vel50T.png"},
    {"Vel80/90", "assets/img/Vel8090.png"},
    {"Vel20", "assets/img/Vel20.png"},
    {"Vel-30", "assets/img/Vel30.png"},
    {"UNA30", "assets/img/Vel30.png"},
}};

} // namespace

const BrandingData &brandingData(AppLogo branding) {
    const auto index = static_cast<std::size_t>(branding);
    // An out-of-range value can only come from a cast; fall back to the first branding.
    return index < kBrandings.size() ? kBrandings[index] : kBrandings[0];
}

const BrandingImprint &brandingImprint(AppLogo branding) {
    const auto index = static_cast<std::size_t>(branding);
    return index < kImprints.size() ? kImprints[index] : kImprints[0];
}

QString getCorrectWebHost(AppLogo branding) {
    return QString::fromUtf8(brandingImprint(branding).webHost);
}

QString getCorrectAppName(AppLogo branding) {
    return QString::fromUtf8(brandingData(branding).appName);
}

QString getCorrectFullLogoPath(AppLogo branding) {
    return QString::fromUtf8(brandingData(branding).fullLogoPath);
}

QString getCorrectSmallLogoPath(AppLogo branding) {
    return QString::fromUtf8(brandingData(branding).smallLogoPath);
}

QString getCorrectExpertModePath(AppLogo branding) {
    return QString::fromUtf8(brandingData(branding).expertModePath);
}

QString getCorrectStandardModePath(AppLogo branding) {
    return QString::fromUtf8(brandingData(branding).standardModePath);
}

QString getCorrectDefaultUnitImagePath(AppLogo branding) {
    return QString::fromUtf8(brandingData(branding).defaultUnitImagePath);
}

int getCurrentCustomerId(AppLogo branding) {
    return brandingData(branding).customerId;
}

QString getCorrectServiceTelephone(AppLogo branding) {
    return QString::fromUtf8(brandingData(branding).serviceTelephone);
}

QString getCorrectServiceEmail(AppLogo branding) {
    return QString::fromUtf8(brandingData(branding).serviceEmail);
}

QString getCorrectImagePath(const std::optional<QString> &unitNameValue, AppLogo branding) {
    if (unitNameValue) {
        for (const auto &[name, picture] : kUnitPictures) {
            if (*unitNameValue == QLatin1String(name))
                return QString::fromUtf8(picture);
        }
    }
    return getCorrectDefaultUnitImagePath(branding);
}

QString assetFilePath(const QString &picturePath) {
    const qsizetype dot = picturePath.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = picturePath.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash)
        return picturePath + QStringLiteral(".svg");
    return picturePath.left(dot) + QStringLiteral(".svg");
}

#pragma once

#include <QString>

// The app's package information (`packageInfo`), compiled in from the project version.
struct PackageInfo {
    QString version; // "1.1.2"
    int buildNumber = 0;

    // The version text with every "." removed, read as a decimal whole number
    // ("1.10.0" gives 1100); 0 when what remains is no number.
    static int versionNumberOf(const QString &version);
    int versionNumber() const { return versionNumberOf(version); }
};

// The information of this build.
const PackageInfo &packageInfo();

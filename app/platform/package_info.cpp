/*
 * Converts version texts to whole numbers and serves this build's version data from one object
 * made on first use.
 */
#include "platform/package_info.h"

#include "vel_version.h"

int PackageInfo::versionNumberOf(const QString &version) {
    QString digits = version;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    // A number too large for int also gives 0.
    return ok ? number : 0;
}

const PackageInfo &packageInfo() {
    static const PackageInfo info{QString::fromLatin1(vel_version::kVersion), vel_version::kBuildNumber};
    return info;
}

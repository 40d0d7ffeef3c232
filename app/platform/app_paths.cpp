#include "platform/app_paths.h"

#include "platform/app_settings.h"

#include <QCoreApplication>
#include <QStandardPaths>

QString documentsDirectory() {
    const QString configured = AppSettings::current().dataDir;
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString appDataLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

void useAppDataNames() {
    QCoreApplication::setOrganizationName(QStringLiteral("Vel"));
    QCoreApplication::setApplicationName(QStringLiteral("vel-ventaro"));
}

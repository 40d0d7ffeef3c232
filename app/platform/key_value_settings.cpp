/*
 * Keeps small texts in an INI file through QSettings and holds the one store the process shares.
 * prefs() opens that store on first use, while openPrefs() replaces it and destroys the earlier
 * object, so a reference taken before that call must not be used after it. Building a store first
 * prepares the file's access mode and only then hands the path to QSettings.
 */
#include "platform/key_value_settings.h"

#include "platform/app_paths.h"
#include "platform/private_files.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

Q_LOGGING_CATEGORY(lcPrefs, "vel.prefs", QtInfoMsg)

namespace {
std::unique_ptr<KeyValueSettings> &processStore() {
    static std::unique_ptr<KeyValueSettings> store;
    return store;
}
} // namespace

QString KeyValueSettings::defaultFilePath() {
    const QString location = appDataLocation();
    return location.isEmpty() ? QString() : QDir(location).filePath(QStringLiteral("settings.ini"));
}

namespace {
// The settings name the signed-in account: the file is this user's only. Created before
// QSettings writes it, which keeps the mode of an existing file.
const QString &privateSettingsFile(const QString &filePath) {
    // An empty path creates nothing and goes on to QSettings as it is.
    if (filePath.isEmpty())
        return filePath;
    const QString folder = QFileInfo(filePath).absolutePath();
    // The app's own data folder is closed to others even when an older version made it.
    if (makePrivateDirectory(folder, folder == QFileInfo(appDataLocation()).absoluteFilePath()) &&
        !makePrivateFile(filePath))
        qCWarning(lcPrefs).noquote() << "Settings file" << filePath << "cannot be made private";
    return filePath;
}
} // namespace

KeyValueSettings::KeyValueSettings(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(privateSettingsFile(filePath), QSettings::IniFormat)) {}

// Defined here because unique_ptr needs the complete QSettings type to delete it, and the header
// only declares that class.
KeyValueSettings::~KeyValueSettings() = default;

QString KeyValueSettings::filePath() const {
    return m_settings->fileName();
}

std::optional<QString> KeyValueSettings::getString(const QString &key) const {
    const QVariant value = m_settings->value(key);
    // Only an absent key gives an invalid value; a stored empty text comes back as an empty
    // string, not as none.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool KeyValueSettings::setString(const QString &key, const QString &value) {
    m_settings->setValue(key, value);
    // Writes now instead of at a later event loop pass, and brings status() up to date for the
    // check that follows.
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    qCWarning(lcPrefs).noquote() << "Settings file" << filePath() << "cannot be written; key" << key;
    return false;
}

KeyValueSettings &prefs() {
    if (!processStore())
        return openPrefs();
    return *processStore();
}

KeyValueSettings &openPrefs(const QString &filePath) {
    processStore() = std::make_unique<KeyValueSettings>(
        filePath.isEmpty() ? KeyValueSettings::defaultFilePath() : filePath);
    return *processStore();
}

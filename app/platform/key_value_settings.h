#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;

// The app's key-value settings (`prefs`): small texts kept between runs, in an INI file
// of the app's data location. Keys: "email", the last account that signed in with
// credentials, and "signedOut", an account that signed out while its stored row could
// not be rewritten (its stored token must not sign it in again).
class KeyValueSettings {
public:
    static QString emailKey() { return QStringLiteral("email"); }
    static QString signedOutKey() { return QStringLiteral("signedOut"); }
    // "settings.ini" in the app's data location (empty when the platform has none).
    static QString defaultFilePath();

    // Opens the store in that file (created when first written).
    explicit KeyValueSettings(const QString &filePath);
    ~KeyValueSettings();

    QString filePath() const;

    // The text stored under the key; none when it was never set or the file cannot be read.
    std::optional<QString> getString(const QString &key) const;
    // Stores the text and writes the file at once. False when the file cannot be written
    // (the value is then kept for this run only).
    bool setString(const QString &key, const QString &value);

private:
    std::unique_ptr<QSettings> m_settings;
};

// The process-wide store. Opened on first use in defaultFilePath() unless openPrefs()
// chose another file before.
KeyValueSettings &prefs();
// (Re)opens the process-wide store in that file; empty: the default file.
KeyValueSettings &openPrefs(const QString &filePath = {});

#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The messages of one language: key -> text.
class MessageLookupByLibrary {
public:
    MessageLookupByLibrary(QString localeName, QHash<QString, QString> messages);

    const QString &localeName() const { return m_localeName; }
    const QHash<QString, QString> &messages() const { return m_messages; }
    std::optional<QString> lookupMessage(const QString &key) const;

private:
    QString m_localeName;
    QHash<QString, QString> m_messages;
};

// The program-wide lookup: the language catalogues registered so far, by locale
// name. It starts empty; initializeMessages registers catalogues as locales load.
class CompositeMessageLookup {
public:
    bool localeExists(const QString &localeName) const;
    // Registers a catalogue under a locale name. The catalogue must outlive the
    // lookup (the built-in ones live for the whole program).
    void addLocale(const QString &localeName, const MessageLookupByLibrary *catalogue);
    // The message of the key in the catalogue registered for the locale name, or for
    // its language part; nothing when neither has one or the key is missing.
    std::optional<QString> lookupMessage(const QString &key, const QString &localeName) const;

private:
    QHash<QString, const MessageLookupByLibrary *> m_catalogues;
};

CompositeMessageLookup &messageLookup();

/*
 * Finds the text of a key in two steps: the composite lookup picks a catalogue by locale name,
 * then that catalogue searches its own hash for the key. The composite holds only pointers to
 * catalogues, so one has to be registered before a lookup can succeed.
 */
#include "generated/intl/message_lookup.h"

#include "generated/intl/intl_locale.h"

MessageLookupByLibrary::MessageLookupByLibrary(QString localeName, QHash<QString, QString> messages)
    : m_localeName(std::move(localeName))
    , m_messages(std::move(messages)) {}

std::optional<QString> MessageLookupByLibrary::lookupMessage(const QString &key) const {
    const auto it = m_messages.constFind(key);
    if (it == m_messages.constEnd())
        return std::nullopt;
    return *it;
}

bool CompositeMessageLookup::localeExists(const QString &localeName) const {
    return m_catalogues.contains(localeName);
}

void CompositeMessageLookup::addLocale(const QString &localeName, const MessageLookupByLibrary *catalogue) {
    // A null catalogue is dropped, so a null from value() in lookupMessage can only mean that the
    // name is not registered. Adding a name again replaces its pointer.
    if (catalogue)
        m_catalogues.insert(localeName, catalogue);
}

std::optional<QString> CompositeMessageLookup::lookupMessage(const QString &key,
                                                             const QString &localeName) const {
    const MessageLookupByLibrary *catalogue = m_catalogues.value(localeName);
    // A name without a catalogue of its own falls back to its language part, so "de_AT" can be
    // answered by "de". The fallback chooses the catalogue only: once one is found, a key missing
    // from it gives nullopt.
    if (!catalogue)
        catalogue = m_catalogues.value(shortLocale(localeName));
    if (!catalogue)
        return std::nullopt;
    return catalogue->lookupMessage(key);
}

CompositeMessageLookup &messageLookup() {
    static CompositeMessageLookup lookup;
    return lookup;
}

/*
 * Expands the message table into a key list and a key-to-text hash, and connects locale names with
 * the built-in catalogues. initializeMessages first settles which built-in name serves the
 * requested locale, then puts that catalogue into the program-wide lookup, where texts are
 * searched later. The table is built once, at the first request, and only read after that.
 */
#include "generated/intl/messages_all.h"

#include "generated/intl/intl_locale.h"
#include "generated/intl/messages_table.h"

namespace {

struct CatalogueTable {
    QStringList keys;
    QHash<QString, QString> texts;
};

const CatalogueTable &catalogueTable() {
    static const CatalogueTable table = [] {
        CatalogueTable t;
// The braces give each message its own scope, so key and name can be declared again for the next
// one. The length is passed along because a shortened key has no terminator at its end: for
// register_ the view covers 8 characters and the underscore still follows in memory.
#define VEL_ADD_MESSAGE(accessor, text)                                                                      \
    {                                                                                                        \
        constexpr std::string_view key = catalogueKeyName(#accessor);                                        \
        const QString name = QString::fromLatin1(key.data(), qsizetype(key.size()));                         \
        t.keys.append(name);                                                                                 \
        t.texts.insert(name, QStringLiteral(text));                                                          \
    }
        VEL_CATALOGUE_MESSAGES(VEL_ADD_MESSAGE)
#undef VEL_ADD_MESSAGE
        return t;
    }();
    return table;
}

} // namespace

const QStringList &catalogueKeys() {
    return catalogueTable().keys;
}

const QHash<QString, QString> &catalogueMessages() {
    return catalogueTable().texts;
}

const MessageLookupByLibrary *findBuiltInCatalogue(const QString &localeName) {
    // Only the exact names match here. "de_AT" gives nullptr; reducing it to "de" is left to
    // verifiedLocale in initializeMessages.
    if (localeName == QLatin1String("de"))
        return &messagesDe();
    if (localeName == QLatin1String("es"))
        return &messagesEs();
    return nullptr;
}

bool initializeMessages(const QString &localeName) {
    const auto available =
        verifiedLocale(localeName, [](const QString &name) { return findBuiltInCatalogue(name) != nullptr; });
    if (!available)
        return false;
    // The catalogue goes in under the name that was found, not the one asked for. A request for
    // "de_AT" served by "de" registers "de", and lookups for "de_AT" reach it through the language
    // fallback. Repeating the call just stores the same pointer again.
    messageLookup().addLocale(*available, findBuiltInCatalogue(*available));
    return true;
}

#pragma once

#include "generated/intl/message_lookup.h"

#include <QString>
#include <QStringList>

// The built-in language catalogues. Each is created at its first use and kept for
// the life of the program.
const MessageLookupByLibrary &messagesDe();
const MessageLookupByLibrary &messagesEs();

// The built-in catalogue of exactly this locale name, or nullptr.
const MessageLookupByLibrary *findBuiltInCatalogue(const QString &localeName);

// Registers the catalogue of a locale with the program-wide lookup. The name, its
// canonical form or its language part must have a catalogue ("de", "es");
// otherwise nothing is registered and the answer is false.
bool initializeMessages(const QString &localeName);

// The one message table: its keys in catalogue order, and key -> German text.
const QStringList &catalogueKeys();
const QHash<QString, QString> &catalogueMessages();

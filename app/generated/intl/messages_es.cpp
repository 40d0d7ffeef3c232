#include "generated/intl/messages_all.h"

// The interface stays German in Spanish too: the catalogue repeats the German texts.
const MessageLookupByLibrary &messagesEs() {
    static const MessageLookupByLibrary catalogue(QStringLiteral("es"), catalogueMessages());
    return catalogue;
}

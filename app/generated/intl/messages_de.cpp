/*
 * Wraps the texts of the shared message table as the catalogue named "de".
 */
#include "generated/intl/messages_all.h"

const MessageLookupByLibrary &messagesDe() {
    static const MessageLookupByLibrary catalogue(QStringLiteral("de"), catalogueMessages());
    return catalogue;
}

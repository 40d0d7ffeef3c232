#pragma once

#include "model/open_command.h"

#include <QString>

#include <optional>

// The user-facing texts for failed commands and for device error codes.
class ErrorHandling {
public:
    // The text for a command that the unit or the service reported as failed
    // (status 4), chosen by its "statusMessage"; "Unbekannter Fehler." for any other
    // message and for none.
    static QString handleCommandError(const QString &statusMessage);
    static QString handleCommandError(const std::optional<QString> &statusMessage);

    // The text for a command the service dropped (status 3), naming the unit.
    static QString handleCommandDropped(const OpenCommand &command);

    // The German short description of a device error code (H * 256 + L) for the
    // product: one table for 14677 and 14682, another for 14675 and 14689. Gives
    // nullopt for a code the table does not list; throws CustomException
    // "Unbekanntes Produkt, Produkt Id: <id>" for any other product id.
    static std::optional<QString> getShortErrorDescription(int productId, qint64 code);
};

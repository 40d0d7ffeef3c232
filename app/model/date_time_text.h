#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vel {

// Reads a date-time text of a snapshot ("2024-03-01T10:00:00.1234567+01:00",
// "2024-03-01 10:00:00Z", "20240301T100000", "2024-03-01") and normalises it: the
// calendar date and the wall-clock time to the second stay and are taken as local
// time; a zone or UTC designation and any fraction of a second are dropped. Units
// report their own wall-clock time, so converting zones would shift it.
// Gives nullopt for any other text or for an impossible date or time.
std::optional<QDateTime> parseSnapshotDateTime(const QString &text);

} // namespace vel

#pragma once

#include <QByteArray>
#include <QStringList>

// The message a later start sends the running app: its arguments as QDataStream writes a
// QStringList. Read defensively: it comes from another process.

QByteArray encodeHandOver(const QStringList &arguments);

enum class HandOverRead { complete, incomplete, invalid };

// Reads a message from the bytes received so far. `complete` sets `arguments`;
// `incomplete` asks for more bytes; `invalid` means the bytes are no hand-over (a count
// the bytes cannot hold, a text of odd length, or more than maximumHandOverBytes).
HandOverRead readHandOver(const QByteArray &bytes, QStringList &arguments);

// A hand-over is a few arguments; anything larger is not one.
inline constexpr qsizetype maximumHandOverBytes = 64 * 1024;

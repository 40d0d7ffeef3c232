#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A plain text table for the terminal: a header line and one line per row, columns
// padded to their widest cell and two blanks apart; the last column is not padded.
QString textTable(const QStringList &header, const QList<QStringList> &rows);

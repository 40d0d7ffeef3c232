/*
 * Works in two passes: the first finds the widest cell of each column over header and rows, the
 * second writes the lines with those widths. The header fixes the number of columns, so both
 * passes go by its length.
 */
#include "text_table.h"

#include <algorithm>

QString textTable(const QStringList &header, const QList<QStringList> &rows) {
    QList<qsizetype> widths(header.size(), 0);
    const auto measure = [&widths](const QStringList &cells) {
        // Cells beyond the last header column are neither measured nor printed.
        for (qsizetype i = 0; i < cells.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], cells[i].size());
    };
    measure(header);
    for (const QStringList &row : rows)
        measure(row);
    const auto line = [&widths](const QStringList &cells) {
        QString text;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            // value() gives an empty string for a cell that a short row lacks.
            const QString cell = cells.value(i);
            // With a widest cell of 5 characters, the column takes 7.
            text += i + 1 < widths.size() ? cell.leftJustified(widths[i] + 2) : cell;
        }
        // An empty last cell would leave the padding of the column before it at the line's end.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text + QLatin1Char('\n');
    };
    QString table = line(header);
    for (const QStringList &row : rows)
        table += line(row);
    return table;
}

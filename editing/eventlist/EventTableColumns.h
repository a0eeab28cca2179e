#pragma once

#include <QByteArray>

class QTableView;

// The order and widths of the event table's columns, kept in the document
// as an archived list of {"identifier", "width"} in display order. Restoring
// is strict: a damaged archive, or one that names none of the table's
// columns, leaves the columns as they are; unknown identifiers are passed
// over, and columns the archive does not name follow in their earlier order.
class EventTableColumns
{
public:
    static QByteArray archivedColumnStates(const QTableView &table);
    // Whether anything was restored.
    static bool restoreColumnStatesFromArchive(QTableView &table, const QByteArray &archive);
};

/*
 * Writes the header's columns to an archive in display order and puts them back. Restoring first
 * reads and checks the whole archive into a list and touches the header only afterwards, so a bad
 * entry near the end cannot leave the columns half restored.
 */
#include "editing/eventlist/EventTableColumns.h"

#include "editing/eventlist/CalendarEventArrayController.h"
#include "platform/archive/Archive.h"

#include <QHeaderView>
#include <QTableView>
#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace {

const QString IdentifierKey = QStringLiteral("identifier");
const QString WidthKey = QStringLiteral("width");
// This bound also keeps a rounded width well inside an int.
constexpr double MostWidth = 100000;

int logicalColumnNamed(const QString &identifier)
{
    for (int column = 0; column < CalendarEventArrayController::ColumnCount; ++column)
        if (CalendarEventArrayController::columnIdentifier(column) == identifier)
            return column;
    return -1;
}

} // namespace

QByteArray EventTableColumns::archivedColumnStates(const QTableView &table)
{
    const QHeaderView *header = table.horizontalHeader();
    QVariantList states;
    // Walked by visual position, so that an entry's place in the list is the column's place on
    // screen and needs no field of its own.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        states.append(QVariantMap{{IdentifierKey, CalendarEventArrayController::columnIdentifier(logical)},
                                  {WidthKey, double(float(header->sectionSize(logical)))}});
    }
    return Archive::encode(states).value_or(QByteArray());
}

bool EventTableColumns::restoreColumnStatesFromArchive(QTableView &table, const QByteArray &archive)
{
    if (archive.isEmpty())
        return false;
    const std::optional<QVariant> decoded = Archive::decode(archive);
    if (!decoded || decoded->typeId() != QMetaType::QVariantList)
        return false;
    struct State
    {
        int logical;
        int width;
    };
    QList<State> states;
    for (const QVariant &item : decoded->toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            return false;
        const QVariantMap map = item.toMap();
        const QVariant identifier = map.value(IdentifierKey);
        const QVariant widthValue = map.value(WidthKey);
        const int widthType = widthValue.typeId();
        const bool isNumber = widthType == QMetaType::Double || widthType == QMetaType::Float
            || widthType == QMetaType::Int || widthType == QMetaType::LongLong;
        const double width = widthValue.toDouble();
        if (identifier.typeId() != QMetaType::QString || !isNumber || !std::isfinite(width) || width < 0
            || width > MostWidth)
            return false;
        // A repeated identifier counts once, with its first width, and an unknown one gives -1 and
        // is dropped. Both have passed the checks above by then: a bad width fails the archive
        // even in an entry that would be dropped.
        const int logical = logicalColumnNamed(identifier.toString());
        const bool seen = std::any_of(states.cbegin(), states.cend(), [logical](const State &s) { return s.logical == logical; });
        if (logical >= 0 && !seen)
            states.append({logical, int(std::lround(width))});
    }
    if (states.isEmpty())
        return false;
    QHeaderView *header = table.horizontalHeader();
    int position = 0;
    for (const State &state : std::as_const(states)) {
        // The visual index is asked afresh for each column, as every move shifts others. With A,
        // B, C on screen and C, A archived, C goes to 0 (C, A, B), A to 1, and B is left last.
        header->moveSection(header->visualIndex(state.logical), position++);
        header->resizeSection(state.logical, state.width);
    }
    return true;
}

/*
 * Shows the week-day rows of the selected grids and turns cell edits into changes on them. A
 * changed selection, or a changed shown, starts or name value of a watched day, leads to
 * refreshSoon, which gathers many such calls into one rebuild at the end of the event loop turn.
 * The rebuild takes the selection anew, renews the watches and fills the cells with m_refreshing
 * set, so that itemEdited ignores the filling. A user's edit goes the other way, through
 * itemEdited to m_rows, and then asks for a rebuild too.
 */
#include "panels/GridWeekDayTable.h"

#include "document/CalendarDocument.h"
#include "grids/Grid.h"
#include "panels/ActiveDocumentWatch.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/WeekDayNamesWarning.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardState.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/strings/LocalizedString.h"

#include <QHeaderView>
#include <QScopedValueRollback>

namespace {

Qt::CheckState checkState(const QVariant &value)
{
    // The marker has to be tested before toBool, which would otherwise turn a mixed value into a
    // plain yes or no.
    if (isBindingMarker(value, BindingMarker::MultipleValues))
        return Qt::PartiallyChecked;
    return value.toBool() ? Qt::Checked : Qt::Unchecked;
}

// Selected items that are not grids are skipped; without a document the list is empty, which
// leaves the table without rows and disabled.
QList<Grid *> selectedGrids(const CalendarDocument *document)
{
    QList<Grid *> grids;
    if (document)
        for (DisplayItem *item : document->selectedDisplayItems())
            if (auto *grid = dynamic_cast<Grid *>(item))
                grids.append(grid);
    return grids;
}

} // namespace

GridWeekDayTable::GridWeekDayTable(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : RowsTable(0, 3, parent)
    , m_activeDocument(activeDocument)
{
    setObjectName(QStringLiteral("gridWeekDays"));
    setHorizontalHeaderLabels({ovString(QStringLiteral("GridWeekDayNameColumn")),
                               ovString(QStringLiteral("GridWeekDayShownColumn")),
                               ovString(QStringLiteral("GridWeekDayStartsColumn"))});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(ShownColumn, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(StartsColumn, QHeaderView::ResizeToContents);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(this, &QTableWidget::itemChanged, this, &GridWeekDayTable::itemEdited);
    m_documentWatch = std::make_unique<ActiveDocumentWatch>(
        m_activeDocument, &CalendarDocument::displayItemSelectionChanged, [this] { refreshSoon(); });
    refresh();
}

GridWeekDayTable::~GridWeekDayTable() = default;

void GridWeekDayTable::refreshSoon()
{
    if (m_refreshPending)
        return;
    // One change over three grids can fire many observers in a row; the flag lets the first queue
    // the rebuild and the rest return.
    m_refreshPending = true;
    EventLoopTurn::atEnd(EventLoopTurn::UpdateBoundViews, [this] {
        // A refresh that ran in the meantime has cleared the flag, and the queued one then does
        // nothing.
        if (m_refreshPending)
            refresh();
    }, this);
}

void GridWeekDayTable::watchDays()
{
    // Old watches go first, since they belong to the days of the previous selection. m_rows must
    // already hold the new grids when this runs.
    m_dayWatches.clear();
    for (const Grid *grid : m_rows.grids())
        for (GridWeekDay *day : grid->internal_days())
            for (const auto *key : {"shown", "starts", "name"})
                m_dayWatches.push_back(day->observeKey(QLatin1String(key), [this](const auto &...) { refreshSoon(); }));
}

void GridWeekDayTable::refresh()
{
    // Cleared before the work, so a change that arrives during the rebuild can queue another one.
    m_refreshPending = false;
    m_rows = GridWeekDayRows(selectedGrids(m_activeDocument.document()));
    watchDays();
    m_shownRows = m_rows.rows();
    // Rolled back on leaving the function, which means it is still set while rowsChanged is
    // emitted.
    const QScopedValueRollback refreshing(m_refreshing, true);
    setRowCount(int(m_shownRows.size()));
    for (int index = 0; index < m_shownRows.size(); ++index) {
        const GridWeekDayRows::Row &row = m_shownRows[index];
        // Mixed names show as an empty cell, which itemEdited in turn does not accept as a name.
        auto *name = new QTableWidgetItem(isBindingMarker(row.name) ? QString() : row.name.toString());
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable);
        auto *shown = new QTableWidgetItem;
        shown->setCheckState(checkState(row.shown));
        // Without ItemIsEnabled the box keeps its tick but cannot be clicked, so the last shown
        // day looks fixed.
        shown->setFlags(row.canHide ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable);
        auto *starts = new QTableWidgetItem;
        starts->setCheckState(checkState(row.starts));
        starts->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        setItem(index, NameColumn, name);
        setItem(index, ShownColumn, shown);
        setItem(index, StartsColumn, starts);
    }
    setEnabled(!m_shownRows.isEmpty());
    Q_EMIT rowsChanged();
}

bool GridWeekDayTable::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The warning comes up only for the name column and for a trigger this table edits on; the
    // tick boxes never ask.
    if (index.column() == NameColumn && (trigger & editTriggers())
        && !WeekDayNamesWarning::shared().allowEditing(WarningPlace))
        return false;
    return QTableWidget::edit(index, trigger, event);
}

void GridWeekDayTable::itemEdited(QTableWidgetItem *item)
{
    // The row number is only good for m_shownRows as last filled, hence the bounds check before it
    // is turned into a day of the week.
    if (m_refreshing || item->row() >= m_shownRows.size())
        return;
    const int dayOfWeek = m_shownRows[item->row()].dayOfWeek;
    switch (item->column()) {
    case NameColumn:
        if (!item->text().isEmpty())
            m_rows.setName(dayOfWeek, item->text());
        break;
    case ShownColumn:
        // A click on a mixed box arrives as checked and so shows the day in all the grids. A
        // refused hide returns false, and the refresh below puts the tick back.
        m_rows.setShown(dayOfWeek, item->checkState() == Qt::Checked);
        break;
    case StartsColumn:
        // The week starts on one day: a tick moves it here, an untick is no choice.
        if (item->checkState() == Qt::Checked)
            m_rows.setStarts(dayOfWeek, true);
        break;
    }
    // Needed even when nothing was written: an emptied name or an unticked first day changes the
    // cell but no grid, so no watch would restore it.
    refreshSoon();
}

void GridWeekDayTable::syncNames()
{
    // The modifier is read at the moment of the call, so the key must still be down then.
    m_rows.syncNames((KeyboardState::currentKeyModifiers() & OptionKeyModifier) ? WeekDayNameSource::UserSetting
                                                                                : WeekDayNameSource::Calendar);
    refreshSoon();
}

#pragma once

#include "panels/GridWeekDayRows.h"
#include "panels/RowsTable.h"
#include "platform/store/KeyObservation.h"

#include <memory>
#include <vector>

class ActiveDocumentWatch;
class PanelActiveDocumentController;

// The grid pane's table of week days over the selected grids: the name
// (edited once the week-day names warning allows it), shown and first day.
// A change on a row reaches that day of every selected grid as one step; a
// row whose day is the last one shown of a grid cannot be hidden.
class GridWeekDayTable : public RowsTable
{
    Q_OBJECT
public:
    enum Column { NameColumn, ShownColumn, StartsColumn };
    // Where the warning remembers its answer.
    static inline const QString WarningPlace = QStringLiteral("gridWeekdayNames");

    explicit GridWeekDayTable(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~GridWeekDayTable() override;

    const GridWeekDayRows &rows() const { return m_rows; }
    // The names from the calendar, or with Alt held from the preferences.
    void syncNames();

Q_SIGNALS:
    // The days shown changed: styles that follow the shown days change too.
    void rowsChanged();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void refreshSoon();
    void refresh();
    void watchDays();
    void itemEdited(QTableWidgetItem *item);

    PanelActiveDocumentController &m_activeDocument;
    GridWeekDayRows m_rows;
    QList<GridWeekDayRows::Row> m_shownRows;
    std::vector<KeyObservation> m_dayWatches;
    std::unique_ptr<ActiveDocumentWatch> m_documentWatch;
    bool m_refreshing = false;
    bool m_refreshPending = false;
};

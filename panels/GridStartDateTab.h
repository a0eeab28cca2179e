#pragma once

#include <QWidget>

class BoundDatePicker;
class BoundPopUpButton;
class BoundTextField;
class GridWeekDayTable;
class PanelActiveDocumentController;
class QPushButton;

// The grid pane's Start Date tab: whether the selected grids start on the
// page's month (moved by an offset) or on a date of their own, and their
// week-day rows with the button that names the days after the calendar.
class GridStartDateTab : public QWidget
{
    Q_OBJECT
public:
    explicit GridStartDateTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~GridStartDateTab() override;

    BoundPopUpButton *startModePopUp() const { return m_startMode; }
    BoundTextField *offsetField() const { return m_offset; }
    BoundDatePicker *startDatePicker() const { return m_startDate; }
    GridWeekDayTable *weekDayTable() const { return m_weekDays; }
    QPushButton *syncNamesButton() const { return m_syncNames; }

private:
    BoundPopUpButton *m_startMode;
    BoundTextField *m_offset;
    BoundDatePicker *m_startDate;
    GridWeekDayTable *m_weekDays;
    QPushButton *m_syncNames;
};

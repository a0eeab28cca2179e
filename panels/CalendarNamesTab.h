#pragma once

#include <QWidget>

#include <functional>

class Calendar;
class CalendarNamesTable;
class PanelActiveDocumentController;
class QPushButton;

// The calendar pane's Names tab: the calendar's month and week-day names,
// edited in place, and the buttons that take them again from the
// preferences (months, week days, or both).
class CalendarNamesTab : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarNamesTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~CalendarNamesTab() override;

    CalendarNamesTable *monthNamesTable() const { return m_months; }
    CalendarNamesTable *weekDayNamesTable() const { return m_weekDays; }

    // Each one undo step on the active calendar; nothing without one.
    void syncMonthNames();
    void syncWeekDayNames();
    void syncMonthAndWeekDayNames();

private:
    void syncNames(const char *undoKey, const std::function<void(Calendar &)> &sync);

    PanelActiveDocumentController &m_activeDocument;
    CalendarNamesTable *m_months;
    CalendarNamesTable *m_weekDays;
};

#pragma once

#include <QWidget>

class BoundDatePicker;
class PanelActiveDocumentController;

// The calendar pane's Duration tab: the first and last day of the calendar.
class CalendarDurationTab : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarDurationTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~CalendarDurationTab() override;

    BoundDatePicker *startDatePicker() const { return m_start; }
    BoundDatePicker *endDatePicker() const { return m_end; }

private:
    BoundDatePicker *m_start;
    BoundDatePicker *m_end;
};

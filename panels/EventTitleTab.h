#pragma once

#include <QWidget>

class BoundDatePicker;
class EventTitleField;
class PanelActiveDocumentController;

// The event pane's Title tab: the title of the selected events and the day
// and time each starts and ends.
class EventTitleTab : public QWidget
{
    Q_OBJECT
public:
    explicit EventTitleTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~EventTitleTab() override;

    EventTitleField *titleField() const { return m_title; }
    BoundDatePicker *startDatePicker() const { return m_startDate; }
    BoundDatePicker *startTimePicker() const { return m_startTime; }
    BoundDatePicker *endDatePicker() const { return m_endDate; }
    BoundDatePicker *endTimePicker() const { return m_endTime; }

private:
    EventTitleField *m_title;
    BoundDatePicker *m_startDate;
    BoundDatePicker *m_startTime;
    BoundDatePicker *m_endDate;
    BoundDatePicker *m_endTime;
};

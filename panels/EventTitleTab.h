#pragma once

#include <QWidget>

class BoundCheckBox;
class BoundDatePicker;
class EventRepeatPopUp;
class EventTitleField;
class PanelActiveDocumentController;

// The event pane's Title tab: the title of the selected events and the day
// and time each starts and ends, whether they last all day, and how they
// repeat.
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
    BoundCheckBox *allDayBox() const { return m_allDay; }
    EventRepeatPopUp *repeatPopUp() const { return m_repeat; }

private:
    EventTitleField *m_title;
    BoundDatePicker *m_startDate;
    BoundDatePicker *m_startTime;
    BoundDatePicker *m_endDate;
    BoundDatePicker *m_endTime;
    BoundCheckBox *m_allDay;
    EventRepeatPopUp *m_repeat;
};

#pragma once

#include <QWidget>

class PreferenceNamesTable;

// The interval names preferences: the month and week-day names new
// calendars take, and a button that brings back the system's names.
class PreferencesNamesPane : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesNamesPane(QWidget *parent = nullptr);
    ~PreferencesNamesPane() override;

    PreferenceNamesTable *monthNamesTable() const { return m_months; }
    PreferenceNamesTable *weekDayNamesTable() const { return m_weekDays; }
    void restoreDefaultIntervalNames();

private:
    PreferenceNamesTable *m_months;
    PreferenceNamesTable *m_weekDays;
};

#pragma once

#include "panels/CustomRecurrenceChoices.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class RecurrenceButtonMatrix;

// The custom repeat editor: a frameless dialog with the frequency, the
// interval, one page per frequency (week days, days of the month or the n-th
// week day, months and a numbered day) and the end. It is run window-modal
// with open(); the caller acts on accepted() or rejected(). Its height
// follows the page shown.
class CustomRecurrenceEditor : public QDialog
{
    Q_OBJECT
public:
    // `wholeRule` false adds a notice that saving replaces what the editor
    // cannot show. The end date cannot be set before `start`.
    CustomRecurrenceEditor(const CustomRecurrenceChoices &choices, const CalendarDate &start, bool wholeRule,
                           QWidget *parent);
    ~CustomRecurrenceEditor() override;

    // What the controls show now.
    CustomRecurrenceChoices choices() const;

    // Centred over the panel `anchor` sits in, its top edge at the anchor's
    // bottom, and kept on the anchor's screen.
    void placeUnder(QWidget *anchor);

    QComboBox *frequencyPopUp() const { return m_frequency; }
    QSpinBox *intervalField() const { return m_interval; }
    QComboBox *endPopUp() const { return m_end; }
    QSpinBox *countField() const { return m_count; }
    // "time(s)" after the count: beside the field, not inside it, where
    // typing over the number would run into it.
    QLabel *countUnit() const { return m_countUnit; }
    QDateEdit *untilField() const { return m_until; }
    RecurrenceButtonMatrix *weekDayMatrix() const { return m_weekDays; }
    RecurrenceButtonMatrix *monthDayMatrix() const { return m_monthDays; }
    RecurrenceButtonMatrix *monthMatrix() const { return m_months; }
    QComboBox *monthModePopUp() const { return m_monthMode; }
    QComboBox *monthOrdinalPopUp() const { return m_monthOrdinal; }
    QComboBox *monthWeekDayPopUp() const { return m_monthWeekDay; }
    QCheckBox *yearNumberedDayBox() const { return m_yearNumbered; }
    QComboBox *yearOrdinalPopUp() const { return m_yearOrdinal; }
    QSpinBox *yearDayNumberField() const { return m_yearDayNumber; }
    QComboBox *yearTargetPopUp() const { return m_yearTarget; }
    QComboBox *yearStylePopUp() const { return m_yearStyle; }
    QLabel *notice() const { return m_notice; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QStackedWidget *pages() const { return m_pages; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildWeeklyPage();
    QWidget *buildMonthlyPage();
    QWidget *buildYearlyPage();
    void showChoices(const CustomRecurrenceChoices &choices);
    // Tab walks the controls as they read, page by page.
    void setTabOrder();
    void showFrequencyPage();
    void showEndFields();
    void showYearFields();
    void save();

    CalendarDate m_start;
    CalendarDate m_originalUntil;
    QComboBox *m_frequency;
    QSpinBox *m_interval;
    QLabel *m_unit;
    QStackedWidget *m_pages;
    RecurrenceButtonMatrix *m_weekDays = nullptr;
    RecurrenceButtonMatrix *m_monthDays = nullptr;
    QComboBox *m_monthMode = nullptr;
    QComboBox *m_monthOrdinal = nullptr;
    QComboBox *m_monthWeekDay = nullptr;
    RecurrenceButtonMatrix *m_months = nullptr;
    QCheckBox *m_yearNumbered = nullptr;
    QComboBox *m_yearOrdinal = nullptr;
    QSpinBox *m_yearDayNumber = nullptr;
    QComboBox *m_yearTarget = nullptr;
    QComboBox *m_yearStyle = nullptr;
    QComboBox *m_end;
    QSpinBox *m_count;
    QLabel *m_countUnit;
    QDateEdit *m_until;
    QLabel *m_notice;
    QPushButton *m_save;
    QPushButton *m_cancel;
};

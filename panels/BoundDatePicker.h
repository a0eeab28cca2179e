#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QDateTime>
#include <QDateTimeEdit>

#include <memory>

class BoundValue;

// A date or a time of a bound calendar date, edited without writing every
// keystroke back: the arrow keys step the field under the cursor, the date
// form has a month pop-up, and the model is written once, when the edit ends
// (Enter or keypad Enter, which then move the focus on; the focus leaving;
// the picker leaving its window), and only when the value changed. Dates
// stay zone-less: the edit runs in UTC, so every wall-clock time exists (the
// hour a clock skips in spring too).
//
// A marker shows an empty field, or "Multiple Values", and nothing is written
// until the user sets a value. Both this edit and the calendar count days by
// the Gregorian rules back before their adoption, so any day from 1 January
// 100, the earliest the edit can show, is written as shown. A date typed
// outside the years the edit takes is refused: the picker shows the model's
// date again and says why in its tooltip. A model date before year 100 is
// shown as text, kept until the user sets another. Over a marker the first
// arrow step and the month pop-up start at today.
//
// Tab goes to the next section and, from the last one (or from a marker,
// which has none), on to the next control; Shift+Tab the same backwards. A
// click in a section selects it, so digits typed next replace it. Times show
// hours and minutes in the desktop's short form. What cannot be taken is
// refused with a beep: a key that fits no section, and Enter or Tab over a
// time left half typed, which keeps the field in edit; a time still half
// typed when the focus goes elsewhere shows the model's time again.
class BoundDatePicker : public QDateTimeEdit
{
    Q_OBJECT
public:
    enum Form {
        DateForm,
        TimeForm,
    };

    BoundDatePicker(std::unique_ptr<BoundValue> value, Form form, QWidget *parent = nullptr);
    ~BoundDatePicker() override;

    // Writes the edited value, when it changed.
    void commit();
    // Whether the picker shows a marker instead of a value.
    bool showsMarker() const { return m_showsMarker; }
    // The earliest and latest moments the edit takes.
    static QDateTime firstDateTime();
    static QDateTime lastDateTime();

Q_SIGNALS:
    // A key or a half-typed value was refused, with a beep.
    void inputRefused();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent *event) override;
    void stepBy(int steps) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBoundValue();
    // Whether what was typed is a value, as it stands or as the edit
    // completes it (no section left empty).
    bool canTakeTypedText() const;
    // Takes what was typed; false when it was refused.
    bool takeTypedText();
    void refuseInput();
    // The placeholder of a marker or of a date the edit cannot show.
    bool showsSpecialText() const;
    void selectSectionAtCursor();
    // The month pop-up, made on first use, opens on this month over a marker.
    void watchMonthPopUp();

    std::unique_ptr<BoundValue> m_value;
    Form m_form;
    BindingObservation m_watch;
    QDateTime m_shown;
    bool m_showsMarker = false;
    bool m_showing = false;
    bool m_watchingPopUp = false;
};

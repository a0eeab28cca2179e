#pragma once

#include "panels/PanelFieldEdit.h"
#include "platform/bindings/BindingObservation.h"

#include <QDateTime>
#include <QDateTimeEdit>

#include <memory>

class BoundValue;

// A date or a time of a bound calendar date, edited without writing every
// keystroke back: the arrow keys step the field under the cursor, the date
// form has a month pop-up, and the model is written once, when the edit ends
// (Enter or keypad Enter, which then move the focus on; the focus leaving;
// the picker leaving its window), and only when what it shows changed. Dates
// stay zone-less: the edit runs in UTC, so every wall-clock time exists (the
// hour a clock skips in spring too).
//
// A marker shows a placeholder: an empty field, or "Multiple Values". Both
// this edit and the calendar count days by the Gregorian rules back before
// their adoption, so any day from 1 January 100, the earliest the edit can
// show, is written as shown. A date typed outside the years the edit takes
// is refused: the picker shows the model's date again and says why in its
// tooltip. A model date before year 100 is shown as a placeholder holding its
// text, kept until the user sets another.
//
// The placeholder is the field's only special state, and it lasts exactly
// while the field shows it: the first digit typed over it starts a value in
// the first section (a time from midnight, a date from today), the first
// arrow step or the month pop-up starts at today, and any other change of
// the value ends it too. Nothing is written while it shows, so every
// selected event takes a time typed over "Multiple Values" as one step.
//
// Tab goes to the next section and, from the last one (or from a
// placeholder, which has none), on to the next control; Shift+Tab the same
// backwards. A click in a section selects it, so digits typed next replace
// it. Times show hours and minutes in the desktop's short form. What cannot
// be taken is refused with a beep: a key that fits no section, and Enter or
// Tab over a time left half typed, which keeps the field in edit; a time
// still half typed when the focus goes elsewhere shows the model's time
// again. Escape always gets out: it puts the model's value back and lets go
// of the keyboard.
class BoundDatePicker : public QDateTimeEdit, public PanelFieldEdit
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
    // Whether the picker shows a placeholder (a marker's, or the text of a
    // date the edit cannot show) instead of a value.
    bool showsPlaceholder() const { return !specialValueText().isEmpty(); }
    // Whether that placeholder stands for a marker.
    bool showsMarker() const;
    // PanelFieldEdit: the model's value again over what was typed.
    bool undoFieldEdit() override;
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
    // Ends the placeholder form, the edit showing `start` with its first
    // section selected, ready for typing.
    void leavePlaceholder(const QDateTime &start);
    // Where typing or stepping over a placeholder starts.
    QDateTime startOverPlaceholder() const;
    // Whether what was typed is a value, as it stands or as the edit
    // completes it (no section left empty).
    bool canTakeTypedText() const;
    // Takes what was typed; false when it was refused.
    bool takeTypedText();
    void refuseInput();
    void selectSectionAtCursor();
    // The month pop-up, made on first use, opens on this month over a marker.
    void watchMonthPopUp();

    std::unique_ptr<BoundValue> m_value;
    Form m_form;
    BindingObservation m_watch;
    // What showBoundValue put in the field: what commit() compares with.
    QString m_shownText;
    bool m_showing = false;
    bool m_watchingPopUp = false;
};

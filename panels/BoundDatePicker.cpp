#include "panels/BoundDatePicker.h"

#include "panels/BoundTextField.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"
#include "platform/values/CalendarDate.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>

namespace {

// Where the picker stands while it shows a marker. Years this early have no
// reliable wall clock in the edit, so it is a day no event has.
const QDate MarkerDay = QDate(1752, 9, 14);

QString fourDigitYears(QString format)
{
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

} // namespace

BoundDatePicker::BoundDatePicker(std::unique_ptr<BoundValue> value, Form form, QWidget *parent)
    : QDateTimeEdit(parent)
    , m_value(std::move(value))
    , m_form(form)
{
    setTimeSpec(Qt::UTC);
    setMinimumDateTime(QDateTime(MarkerDay, QTime(0, 0), Qt::UTC));
    setMaximumDateTime(QDateTime(QDate(CalendarDate::MaximumYear, 12, 31), QTime(23, 59, 59), Qt::UTC));
    if (m_form == DateForm) {
        setDisplayFormat(fourDigitYears(QLocale().dateFormat(QLocale::ShortFormat)));
        setCalendarPopup(true);
    } else {
        setDisplayFormat(QLocale().timeFormat(QLocale::ShortFormat));
    }
    m_watch = m_value->observe([this] {
        // What the user is editing stays until the edit ends.
        if (!hasFocus())
            showBoundValue();
    });
    showBoundValue();
}

BoundDatePicker::~BoundDatePicker() = default;

void BoundDatePicker::showBoundValue()
{
    const QScopedValueRollback showing(m_showing, true);
    const QVariant value = m_value->value();
    const CalendarDate date = value.canConvert<CalendarDate>() && !isBindingMarker(value) ? value.value<CalendarDate>()
                                                                                          : CalendarDate();
    m_showsMarker = date.isNull();
    if (m_showsMarker) {
        const QString placeholder = placeholderForBoundValue(value);
        // Empty special text would turn it off: a blank stands for nothing.
        setSpecialValueText(placeholder.isEmpty() ? QStringLiteral(" ") : placeholder);
        m_shown = minimumDateTime();
    } else {
        setSpecialValueText(QString());
        m_shown = QDateTime(QDate(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth()),
                            QTime(date.hourOfDay(), date.minuteOfHour(), date.secondOfMinute()), Qt::UTC);
    }
    setDateTime(m_shown);
    setEnabled(m_value->isEditable());
}

void BoundDatePicker::commit()
{
    const QDateTime edited = dateTime();
    if (edited == m_shown || m_showing)
        return;
    // A time typed over a marker has no day of its own; the time's setter
    // takes the time alone.
    const QDate day = m_form == TimeForm && m_showsMarker ? QDate(2001, 1, 1) : edited.date();
    const QTime time = edited.time();
    const CalendarDate date(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second());
    if (!date.isNull())
        m_value->setValue(QVariant::fromValue(date));
    // Also after a write: the model may have moved or refused it.
    showBoundValue();
}

void BoundDatePicker::keyPressEvent(QKeyEvent *event)
{
    const QCalendarWidget *popUp = calendarPopup() ? calendarWidget() : nullptr;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(popUp && popUp->isVisible())) {
        interpretText();
        commit();
        // The edit's own focusNextChild() steps through its sections.
        QWidget::focusNextPrevChild(true);
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void BoundDatePicker::focusOutEvent(QFocusEvent *event)
{
    QDateTimeEdit::focusOutEvent(event);
    // The month pop-up takes the focus for a moment; its choice commits.
    if (event->reason() != Qt::PopupFocusReason)
        commit();
}

void BoundDatePicker::hideEvent(QHideEvent *event)
{
    if (hasFocus())
        commit();
    QDateTimeEdit::hideEvent(event);
}

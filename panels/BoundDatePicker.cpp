#include "panels/BoundDatePicker.h"

#include "panels/BoundTextField.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/values/CalendarDate.h"
#include "platform/values/Clock.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QToolTip>

namespace {

QString fourDigitYears(QString format)
{
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

// The desktop's short time, without the seconds some locales add after the
// minutes.
QString hoursAndMinutes(QString format)
{
    static const QRegularExpression seconds(QStringLiteral("(?<=m)[^hHmsaApP']*s{1,2}"));
    return format.remove(seconds);
}

// What a key may change in the edit.
struct EditState
{
    QString text;
    int cursor = 0;
    QString selected;

    explicit EditState(const QLineEdit &edit)
        : text(edit.text())
        , cursor(edit.cursorPosition())
        , selected(edit.selectedText())
    {
    }
    bool operator==(const EditState &) const = default;
};

} // namespace

BoundDatePicker::BoundDatePicker(std::unique_ptr<BoundValue> value, Form form, QWidget *parent)
    : QDateTimeEdit(parent)
    , m_value(std::move(value))
    , m_form(form)
{
    setTimeSpec(Qt::UTC);
    setDateTimeRange(firstDateTime(), lastDateTime());
    if (m_form == DateForm) {
        setDisplayFormat(fourDigitYears(QLocale().dateFormat(QLocale::ShortFormat)));
        setCalendarPopup(true);
    } else {
        setDisplayFormat(hoursAndMinutes(QLocale().timeFormat(QLocale::ShortFormat)));
    }
    lineEdit()->installEventFilter(this);
    m_watch = m_value->observe([this] {
        // What the user is editing stays until the edit ends.
        if (!hasFocus())
            showBoundValue();
    });
    showBoundValue();
}

BoundDatePicker::~BoundDatePicker() = default;

// The edit takes no year before 100; the calendar's own years end at 9999.
QDateTime BoundDatePicker::firstDateTime()
{
    return QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC);
}

QDateTime BoundDatePicker::lastDateTime()
{
    return QDateTime(QDate(CalendarDate::MaximumYear, 12, 31), QTime(23, 59, 59), Qt::UTC);
}

void BoundDatePicker::showBoundValue()
{
    const QScopedValueRollback showing(m_showing, true);
    const QVariant value = m_value->value();
    const CalendarDate date = value.canConvert<CalendarDate>() && !isBindingMarker(value) ? value.value<CalendarDate>()
                                                                                          : CalendarDate();
    m_showsMarker = date.isNull();
    const QDateTime modelDateTime =
        m_showsMarker ? QDateTime()
                      : QDateTime(QDate(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth()),
                                  QTime(date.hourOfDay(), date.minuteOfHour(), date.secondOfMinute()), Qt::UTC);
    if (m_showsMarker || modelDateTime < minimumDateTime()) {
        // The edit shows its special text while it stands on its first day.
        const QString placeholder = m_showsMarker ? placeholderForBoundValue(value)
                                                  : QLocale().toString(modelDateTime, displayFormat());
        // Empty special text would turn it off: a blank stands for nothing.
        setSpecialValueText(placeholder.isEmpty() ? QStringLiteral(" ") : placeholder);
        m_shown = minimumDateTime();
    } else {
        setSpecialValueText(QString());
        m_shown = modelDateTime;
    }
    setDateTime(m_shown);
    setEnabled(m_value->isEditable());
}

void BoundDatePicker::commit()
{
    const QDateTime edited = dateTime();
    // Seconds are not shown, so they cannot have been changed.
    const bool sameMinute = m_form == TimeForm && edited.date() == m_shown.date()
                            && edited.time().hour() == m_shown.time().hour()
                            && edited.time().minute() == m_shown.time().minute();
    if (edited == m_shown || sameMinute || m_showing)
        return;
    // A time typed over a marker has no day of its own; the time's setter
    // takes the time alone.
    const QDate day = m_form == TimeForm && m_showsMarker ? QDate(2001, 1, 1) : edited.date();
    const QTime time = edited.time();
    const CalendarDate date(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second());
    if (!date.isNull()) {
        m_value->setValue(QVariant::fromValue(date));
        setToolTip(QString());
    }
    // Also after a write: the model may have moved or refused it.
    showBoundValue();
}

bool BoundDatePicker::canTakeTypedText() const
{
    QString typed = text();
    int position = 0;
    if (validate(typed, position) == QValidator::Acceptable)
        return true;
    // A section left empty is half typed: the edit would make it a zero.
    for (int section = 0; section < sectionCount(); ++section)
        if (sectionText(sectionAt(section)).isEmpty())
            return false;
    // What the edit completes by itself, as a lone digit of an hour.
    fixup(typed);
    return validate(typed, position) == QValidator::Acceptable;
}

bool BoundDatePicker::takeTypedText()
{
    if (canTakeTypedText()) {
        interpretText();
        return true;
    }
    refuseInput();
    showBoundValue();
    if (m_form == TimeForm)
        return false;
    const QLocale locale;
    const QString reason = stringWithFormat(ovString(QStringLiteral("DatePickerOutOfRangeFormat")),
                                            {locale.toString(minimumDate(), QLocale::LongFormat),
                                             locale.toString(maximumDate(), QLocale::LongFormat)});
    setToolTip(reason);
    if (isVisible())
        QToolTip::showText(mapToGlobal(rect().bottomLeft()), reason, this);
    return false;
}

void BoundDatePicker::refuseInput()
{
    QApplication::beep();
    Q_EMIT inputRefused();
}

bool BoundDatePicker::showsSpecialText() const
{
    return !specialValueText().isEmpty() && dateTime() == minimumDateTime();
}

// Digits typed next replace the section, as after a Tab into it; a drag that
// selected text keeps its selection.
void BoundDatePicker::selectSectionAtCursor()
{
    if (hasFocus() && !lineEdit()->hasSelectedText() && !showsSpecialText() && currentSection() != NoSection)
        setSelectedSection(currentSection());
}

void BoundDatePicker::watchMonthPopUp()
{
    if (m_watchingPopUp || !calendarPopup())
        return;
    m_watchingPopUp = true;
    calendarWidget()->installEventFilter(this);
}

bool BoundDatePicker::eventFilter(QObject *watched, QEvent *event)
{
    // The edit puts the cursor where the click was once the release is handled.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease)
        QMetaObject::invokeMethod(this, &BoundDatePicker::selectSectionAtCursor, Qt::QueuedConnection);
    // The edit has put its own day, the marker's, in the pop-up by now.
    if (m_showsMarker && event->type() == QEvent::Show && watched == calendarWidget()) {
        const CalendarDate today = Clock::today();
        calendarWidget()->setCurrentPage(today.yearOfCommonEra(), today.monthOfYear());
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void BoundDatePicker::mousePressEvent(QMouseEvent *event)
{
    watchMonthPopUp();
    QDateTimeEdit::mousePressEvent(event);
}

void BoundDatePicker::keyPressEvent(QKeyEvent *event)
{
    watchMonthPopUp();
    const QCalendarWidget *popUp = calendarPopup() ? calendarWidget() : nullptr;
    const bool enter =
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(popUp && popUp->isVisible());
    if (enter) {
        // A time left half typed stays to be finished; a refused date keeps
        // the focus, so its reason stays in view.
        if (m_form == TimeForm && !canTakeTypedText()) {
            refuseInput();
            return;
        }
        if (!takeTypedText())
            return;
        commit();
        // The edit's own focusNextChild() steps through its sections.
        QWidget::focusNextPrevChild(true);
        return;
    }
    const EditState before(*lineEdit());
    QDateTimeEdit::keyPressEvent(event);
    const bool digit = event->text().size() == 1 && event->text().at(0).isDigit();
    if (digit && EditState(*lineEdit()) == before)
        refuseInput();
}

// Tab and Shift+Tab.
bool BoundDatePicker::focusNextPrevChild(bool next)
{
    if (m_form == TimeForm && hasFocus() && !canTakeTypedText()) {
        refuseInput();
        return true;
    }
    // A placeholder has no sections to step through: the key goes on at once.
    if (showsSpecialText())
        return QWidget::focusNextPrevChild(next);
    return QDateTimeEdit::focusNextPrevChild(next);
}

void BoundDatePicker::focusOutEvent(QFocusEvent *event)
{
    // The month pop-up takes the focus for a moment; its choice commits.
    // What was typed is read before the edit puts its last date back over it.
    const bool toPopUp = event->reason() == Qt::PopupFocusReason;
    const bool taken = !toPopUp && takeTypedText();
    QDateTimeEdit::focusOutEvent(event);
    if (taken)
        commit();
}

void BoundDatePicker::stepBy(int steps)
{
    // A marker stands on the edit's first day: the first step shows today.
    if (m_form == DateForm && m_showsMarker && dateTime() == m_shown) {
        const CalendarDate today = Clock::today();
        setDateTime(QDateTime(QDate(today.yearOfCommonEra(), today.monthOfYear(), today.dayOfMonth()), QTime(0, 0),
                              Qt::UTC));
        return;
    }
    QDateTimeEdit::stepBy(steps);
}

void BoundDatePicker::hideEvent(QHideEvent *event)
{
    if (hasFocus() && takeTypedText())
        commit();
    QDateTimeEdit::hideEvent(event);
}

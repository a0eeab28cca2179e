#include "panels/BoundDatePicker.h"

#include "panels/BoundTextField.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"
#include "platform/values/ShortTimeFormats.h"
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
#include <QScopedValueRollback>
#include <QToolTip>

namespace {

QString fourDigitYears(QString format)
{
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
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
        setDisplayFormat(shortTimeFormat(QLocale()));
    }
    lineEdit()->installEventFilter(this);
    // The user's own change of the value, however made, ends a placeholder.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_showing && showsPlaceholder())
            setSpecialValueText(QString());
    });
    m_watch = m_value->observe([this] {
        // What the user is editing stays until the edit ends; a field the
        // user has not changed follows the model at once.
        if (!hasFocus() || text() == m_shownText)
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
    const QDateTime modelDateTime =
        date.isNull() ? QDateTime()
                      : QDateTime(QDate(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth()),
                                  QTime(date.hourOfDay(), date.minuteOfHour(), date.secondOfMinute()), Qt::UTC);
    // Against the edit's fixed first day: a time edit's own range follows
    // the day it shows, so any earlier day would pass for one it cannot show.
    if (date.isNull() || (m_form == DateForm && modelDateTime < firstDateTime())) {
        const QString placeholder = date.isNull() ? placeholderForBoundValue(value)
                                                  : QLocale().toString(modelDateTime, displayFormat());
        // The edit shows its special text while it stands on its first day;
        // empty special text would turn it off: a blank stands for nothing.
        setSpecialValueText(placeholder.isEmpty() ? QStringLiteral(" ") : placeholder);
        setDateTime(minimumDateTime());
    } else {
        setSpecialValueText(QString());
        setDateTime(modelDateTime);
    }
    m_shownText = text();
    setEnabled(m_value->isEditable());
}

bool BoundDatePicker::showsMarker() const
{
    return showsPlaceholder() && isBindingMarker(m_value->value());
}

void BoundDatePicker::leavePlaceholder(const QDateTime &start)
{
    setSpecialValueText(QString());
    setDateTime(start);
    setCurrentSectionIndex(0);
    setSelectedSection(currentSection());
}

QDateTime BoundDatePicker::startOverPlaceholder() const
{
    if (m_form == TimeForm)
        return QDateTime(minimumDate(), QTime(0, 0), Qt::UTC);
    const CalendarDate today = Clock::today();
    return QDateTime(QDate(today.yearOfCommonEra(), today.monthOfYear(), today.dayOfMonth()), QTime(0, 0), Qt::UTC);
}

bool BoundDatePicker::undoFieldEdit()
{
    if (text() == m_shownText)
        return false;
    showBoundValue();
    return true;
}

void BoundDatePicker::commit()
{
    // What the field shows as the model gave it, a placeholder included,
    // is no change: seconds are not shown, so they cannot have been changed.
    if (m_showing || text() == m_shownText)
        return;
    // A time's setter takes the time alone, keeping each event's own day.
    const QDateTime edited = dateTime();
    const QDate day = edited.date();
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
    if (showsPlaceholder() || canTakeTypedText()) {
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

// Digits typed next replace the section, as after a Tab into it; a drag that
// selected text keeps its selection.
void BoundDatePicker::selectSectionAtCursor()
{
    if (hasFocus() && !lineEdit()->hasSelectedText() && !showsPlaceholder() && currentSection() != NoSection)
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
    // The edit has put its own day, the placeholder's, in the pop-up by now.
    if (showsPlaceholder() && event->type() == QEvent::Show && watched == calendarWidget()) {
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
    if (popUp && popUp->isVisible()) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        showBoundValue();
        clearFocus();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        // Over a placeholder nothing was typed. A time left half typed
        // stays to be finished; a refused date keeps the focus, so its
        // reason stays in view.
        if (!showsPlaceholder() && m_form == TimeForm && !canTakeTypedText()) {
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
    if (showsPlaceholder()) {
        // The placeholder's text is no value to edit: typing starts one.
        const bool typed =
            !event->text().isEmpty() && event->text().at(0).isPrint() && !event->text().at(0).isSpace();
        if (!typed && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete))
            return;
        if (typed)
            leavePlaceholder(startOverPlaceholder());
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
    // A placeholder has no sections to step through and nothing typed: the
    // key goes on at once.
    if (showsPlaceholder())
        return QWidget::focusNextPrevChild(next);
    if (m_form == TimeForm && hasFocus() && !canTakeTypedText()) {
        refuseInput();
        return true;
    }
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
    // A placeholder stands on the edit's first day: a date's first step
    // shows today, a time's steps from midnight.
    if (showsPlaceholder()) {
        leavePlaceholder(startOverPlaceholder());
        if (m_form == DateForm)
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

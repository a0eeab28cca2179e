/*
 * Sizes and paints the event list's date cells. Each request first reads the row's event and date
 * through one helper. The size requests add up day and time widths from tables shared between
 * delegates, so a day or time met before need not be measured again. Painting instead has
 * EventDateText choose the fullest form that fits the cell, and keeps the chosen strings per event
 * in m_strings.
 */
#include "editing/eventlist/EventDateDelegate.h"

#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventTableCellColors.h"
#include "model/Event.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <utility>

namespace {

// The row's event and the column's date; no event without a date.
std::pair<const Event *, CalendarDate> eventAndDate(const QModelIndex &index)
{
    const auto *event =
        reinterpret_cast<const Event *>(index.data(CalendarEventArrayController::EventRole).value<quintptr>());
    const QVariant value = index.data(Qt::EditRole);
    // The type is compared exactly, so a value that could merely be converted to a date is
    // refused. The empty pair's null event is what callers test.
    if (!event || value.metaType() != QMetaType::fromType<CalendarDate>())
        return {};
    return {event, value.value<CalendarDate>()};
}

} // namespace

EventDateDelegate::EventDateDelegate(std::shared_ptr<EventDateWidths> widths, QObject *parent)
    : QStyledItemDelegate(parent), m_widths(std::move(widths))
{
}

QSize EventDateDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto [event, date] = eventAndDate(index);
    if (!event)
        return QStyledItemDelegate::sizeHint(option, index);
    const int height = m_widths->days.lineHeight(option.font,
                                                 [&] { return QStyledItemDelegate::sizeHint(option, index).height(); });
    return {formWidth(EventDateText::Full, option, *event, date), height};
}

int EventDateDelegate::shortFormWidth(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto [event, date] = eventAndDate(index);
    return event ? formWidth(EventDateText::Short, option, *event, date) : 0;
}

int EventDateDelegate::formWidth(EventDateText::Style style, const QStyleOptionViewItem &option, const Event &event,
                                 const CalendarDate &date) const
{
    const QLocale locale;
    // Made only for a text not measured yet: most rows' days and times are.
    const auto measure = [&option](const QString &text) {
        return EventDateText::textWidth(QFontMetricsF(option.font), text);
    };
    MeasuredInFont<int> &days = style == EventDateText::Short ? m_widths->shortDays : m_widths->days;
    // The day number alone is the key within a style's table, so the two forms of one day need
    // separate tables.
    const int day = days.width(date.dayNumber(), option.font,
                               [&] { return measure(EventDateText::dayText(date, style, locale)); });
    std::optional<int> time;
    // The text shows hours and minutes only, so seconds are dropped from the key: 14:30:45 is
    // second 52245 and shares minute 870 with 14:30:00.
    if (!event.allDay())
        time = m_widths->times.width(date.secondOfDay() / 60, option.font,
                                     [&] { return measure(EventDateText::timeText(date, locale)); });
    // Painting takes the same insets off again: a text 120 wide asks for 126, which leaves a frame
    // of 120, just enough for the full form.
    return 2 * Inset + EventDateText::fullWidth(day, time);
}

void EventDateDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto [event, date] = eventAndDate(index);
    if (option.rect.isEmpty() || !event)
        return;
    const QRect frame = option.rect.adjusted(Inset, 0, -Inset, 0);
    const bool allDay = event->allDay();
    auto found = m_strings.find(event);
    // The whole frame is compared, not only its width, so a row that moved is fitted again too. An
    // outdated entry is replaced under the same event.
    if (found == m_strings.end() || found->frame != frame || found->date != date || found->allDay != allDay) {
        ++m_measurements;
        const Entry entry{frame, date, allDay,
                          EventDateText::fit(date, allDay, frame.width(), QFontMetricsF(option.font), QLocale())};
        found = m_strings.insert(event, entry);
    }
    painter->save();
    painter->setFont(option.font);
    painter->setPen(eventTableCellTextColor(option));
    const EventDateText &text = found->text;
    // Eliding matters when even the short form alone is wider than the frame.
    painter->drawText(frame, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(text.date, Qt::ElideRight, frame.width()));
    // Empty for an all-day event, and also when no form had room beside the time.
    if (!text.time.isEmpty())
        painter->drawText(frame, Qt::AlignRight | Qt::AlignVCenter, text.time);
    painter->restore();
}

#include "editing/eventlist/EventDateDelegate.h"

#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventTableCellColors.h"
#include "model/Event.h"

#include <QLocale>
#include <QPainter>

void EventDateDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *event =
        reinterpret_cast<const Event *>(index.data(CalendarEventArrayController::EventRole).value<quintptr>());
    const QVariant value = index.data(Qt::EditRole);
    if (option.rect.isEmpty() || !event || value.metaType() != QMetaType::fromType<CalendarDate>())
        return;
    const CalendarDate date = value.value<CalendarDate>();
    const QRect frame = option.rect.adjusted(Inset, 0, -Inset, 0);
    const bool allDay = event->allDay();
    auto found = m_strings.find(event);
    if (found == m_strings.end() || found->frame != frame || found->date != date || found->allDay != allDay) {
        ++m_measurements;
        const Entry entry{frame, date, allDay,
                          EventDateText::fit(date, allDay, frame.width(), option.fontMetrics, QLocale())};
        found = m_strings.insert(event, entry);
    }
    painter->save();
    painter->setFont(option.font);
    painter->setPen(eventTableCellTextColor(option));
    const EventDateText &text = found->text;
    painter->drawText(frame, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(text.date, Qt::ElideRight, frame.width()));
    if (!text.time.isEmpty())
        painter->drawText(frame, Qt::AlignRight | Qt::AlignVCenter, text.time);
    painter->restore();
}

#pragma once

#include "editing/eventlist/EventDateText.h"
#include "editing/eventlist/MeasuredInFont.h"

#include <QHash>
#include <QRect>
#include <QStyledItemDelegate>

#include <memory>

class Event;

// The full forms' widths of the dates' days and times, measured once for the
// start and end columns, whose rows mostly show the same days.
struct EventDateWidths
{
    // By day number; also the height of a line.
    MeasuredInFont<int> days;
    // The short forms, by day number.
    MeasuredInFont<int> shortDays;
    // By minute of the day.
    MeasuredInFont<int> times;
};

// The start and end columns: the date shrunk to the column (EventDateText),
// 3 points in from either side, with the time at the right. What was
// measured is kept per event until the next arrangement of the list, or until
// the column's width, the date or the all-day state changes; a change of
// colour (the row selected) draws the same strings again. The full forms'
// widths, which fit the column, are kept by day and by time of day while the
// list's font stays (EventDateWidths).
class EventDateDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int Inset = 3;

    EventDateDelegate(std::shared_ptr<EventDateWidths> widths, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // As wide as the full form with the time.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // As wide as the short form with the time; 0 for a row without a date.
    int shortFormWidth(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    void resetDateStrings() { m_strings.clear(); }
    // For the other date column's delegate.
    const std::shared_ptr<EventDateWidths> &widths() const { return m_widths; }
    // How many dates were measured since this delegate was made.
    int measurements() const { return m_measurements; }

private:
    // The width of the date in `style` with its time, if any.
    int formWidth(EventDateText::Style style, const QStyleOptionViewItem &option, const Event &event,
                  const CalendarDate &date) const;

    struct Entry
    {
        QRect frame;
        CalendarDate date;
        bool allDay = false;
        EventDateText text;
    };

    mutable QHash<const Event *, Entry> m_strings;
    const std::shared_ptr<EventDateWidths> m_widths;
    mutable int m_measurements = 0;
};

#pragma once

#include <QSet>
#include <QString>

class Calendar;
class CalendarDate;

// What an import of holidays asks the calendar before making one: whether it
// holds an event of that title (in any case) starting at the beginning of
// that day. Answered from the calendar's events gathered once and from the
// events the import makes, so that asking for each of tens of thousands of
// holidays is no search through every event.
class HeldEventTitles
{
public:
    explicit HeldEventTitles(Calendar &calendar);

    bool holds(const QString &title, const CalendarDate &day) const;
    void add(const QString &title, const CalendarDate &day);

private:
    static QString key(const QString &title, const QString &start);

    QSet<QString> m_held;
};

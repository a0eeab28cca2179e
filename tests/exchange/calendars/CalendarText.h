#pragma once

#include <QByteArray>

// An event component of iCalendar text with `lines` inside.
inline QByteArray icsEvent(const QByteArray &lines)
{
    return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
}

// A calendar file's text around `components`.
inline QByteArray icsCalendar(const QByteArray &components)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n" + components + "END:VCALENDAR\r\n";
}

#pragma once

#include "platform/values/CalendarDate.h"

#include <QString>

#include <optional>

class QFontMetricsF;
class QLocale;

// A date as the event list shows it in a column of a given width: the
// locale's full form (naming the weekday), then its long, medium and short
// forms while the date and the time together do not fit; when even the short
// form does not fit, the time goes. The time is the locale's short time form,
// at the right; an all-day event has none. Texts are measured as they are
// drawn, to the pixel above their exact width (textWidth): a form found to
// fit is never cut when drawn.
struct EventDateText
{
    enum Style {
        Full,
        Long,
        Medium,
        Short,
    };
    // Between the date and the time.
    static constexpr int TimeGap = 8;

    QString date;
    QString time;
    Style style = Full;

    static EventDateText fit(const CalendarDate &date, bool allDay, int width, const QFontMetricsF &metrics,
                             const QLocale &locale);
    // The whole pixels a text takes when drawn: its width rounded to the
    // nearest would leave the text short of room by a fraction, and a text
    // drawn with too little room is cut.
    static int textWidth(const QFontMetricsF &metrics, const QString &text);
    // The width where a date shows whole, given the width of its full form
    // and that of its time; an all-day date has no time.
    static int fullWidth(int dayWidth, std::optional<int> timeWidth);
    static QString dayText(const CalendarDate &date, Style style, const QLocale &locale);
    static QString timeText(const CalendarDate &date, const QLocale &locale);
    static QString dateFormat(Style style, const QLocale &locale);
};

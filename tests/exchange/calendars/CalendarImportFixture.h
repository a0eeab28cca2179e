#pragma once

#include "exchange/ExchangeFixture.h"

#include "exchange/calendars/CalendarText.h"
#include "exchange/calendars/SystemCalendarImportController.h"

#include <cstdlib>
#include <ctime>

// Puts the computer's zone at `zone` for a test's length.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone)
        : m_old(qgetenv("TZ"))
        , m_hadOld(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_hadOld)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_hadOld;
};

// A document over 2008 (zone Europe/Berlin) that calendar files go into.
class CalendarImportFixture : public ExchangeFixture
{
protected:
    static QByteArray calendarText(const QByteArray &components) { return icsCalendar(components); }

    ImportReport importIcs(const QByteArray &components, ImportedEventWriter::Existing existing =
                                                             ImportedEventWriter::Existing::Copied)
    {
        const ImportReport report = importHub->systemCalendarImportController().importFromFiles(
            {writeFile(QStringLiteral("calendar.ics"), calendarText(components))}, existing);
        EventLoopTurn::finish();
        return report;
    }

    // The dump without each line's look, which the imports do not set.
    QStringList events()
    {
        QStringList lines;
        for (const QString &line : dump().split(u'\n', Qt::SkipEmptyParts))
            lines.append(line.section(u'\t', 0, 7));
        return lines;
    }

    const ScopedTimeZone zone{"Europe/Berlin"};
};

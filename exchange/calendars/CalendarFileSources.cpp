#include "exchange/calendars/CalendarFileSources.h"

#include "exchange/calendars/ICalendarReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList CalendarFileSources::calendarFiles(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            files.append(path);
            continue;
        }
        const QDir folder(path);
        for (const QString &name : folder.entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable, QDir::Name))
            files.append(folder.filePath(name));
    }
    return files;
}

QList<ImportedCalendar> CalendarFileSources::read(const QStringList &files, const CalendarDate &first,
                                                 const CalendarDate &last)
{
    QList<ImportedCalendar> calendars;
    for (const QString &path : files) {
        ImportedCalendar calendar;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            calendar.refusal = file.errorString();
        } else if (file.size() > ICalendarReader::LargestText) {
            calendar.refusal = QStringLiteral("larger than 64 MiB");
        } else {
            // Read no further than the limit, whatever the file claimed.
            const QByteArray bytes = file.read(ICalendarReader::LargestText + 1);
            calendar = ICalendarReader::read(bytes, first, last);
        }
        if (calendar.name.isEmpty())
            calendar.name = QFileInfo(path).completeBaseName();
        calendars.append(calendar);
    }
    return calendars;
}

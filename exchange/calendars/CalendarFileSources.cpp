/*
 * Turns paths into a list of files, and files into calendars, one for each file reached before the
 * shared budget is stopped. A file that fails leaves its refusal in its own calendar, and the
 * files after it are still read.
 */
#include "exchange/calendars/CalendarFileSources.h"

#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/ICalendarReader.h"
#include "platform/files/BoundedFile.h"

#include <QDir>
#include <QFileInfo>

QStringList CalendarFileSources::calendarFiles(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // A path that doesn't exist is no folder either, so it stays in the list for the reading
        // to deal with.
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
                                                 const CalendarDate &last, ExpansionBudget &budget)
{
    QList<ImportedCalendar> calendars;
    for (const QString &path : files) {
        if (budget.stopped())
            break;
        const std::variant<QByteArray, QString> bytes =
            BoundedFile::read(path, ICalendarReader::LargestText, BoundedFile::Links::Followed, budget.stopRequest());
        ImportedCalendar calendar;
        if (const QString *refusal = std::get_if<QString>(&bytes))
            calendar.refusal = *refusal;
        else
            calendar = ICalendarReader::read(std::get<QByteArray>(bytes), first, last, budget);
        // Refused files get here too, so their calendars also carry a name to be told by.
        if (calendar.name.isEmpty())
            calendar.name = QFileInfo(path).fileName();
        calendars.append(calendar);
    }
    return calendars;
}

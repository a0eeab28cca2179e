#pragma once

#include "exchange/calendars/ImportedEvent.h"

#include <QList>
#include <QString>
#include <QStringList>

class ExpansionBudget;

// Calendars kept as .ics files: each path given is a file, or a folder whose
// .ics files (not those of its sub-folders) are calendars each. A calendar
// is named by its X-WR-CALNAME, else by its file's name.
class CalendarFileSources
{
public:
    // The files the paths stand for, in order; a folder's by name.
    static QStringList calendarFiles(const QStringList &paths);
    // Reads every file; a file that cannot be read, is too large or is no
    // iCalendar text gives a calendar with its refusal. The files share
    // `budget`; once it is stopped, the files left are not read.
    static QList<ImportedCalendar> read(const QStringList &files, const CalendarDate &first, const CalendarDate &last,
                                        ExpansionBudget &budget);
};

#pragma once

#include "platform/values/CalendarDate.h"

#include <QString>
#include <QStringList>

#include <variant>

// What the export tool is asked to do:
//   export_events (--document PACKAGE | --events FILE --from YYYY-MM --months N)
//                 --out PATH [--format tab|csv] [--locale NAME]
// with FILE an events file of the page renderer.
struct ExportEventsArguments
{
    QString documentPackage;
    QString eventsFile;
    CalendarDate firstMonth;
    int months = 0;
    QString outFile;
    bool tabSeparated = true;
    QString locale;

    static std::variant<ExportEventsArguments, QString> parse(const QStringList &arguments);
    static QString usage();
};

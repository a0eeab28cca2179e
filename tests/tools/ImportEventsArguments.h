#pragma once

#include "platform/values/CalendarDate.h"

#include <QString>
#include <QStringList>

#include <variant>

struct ImportSource;

// What the import tool is asked to do:
//   import_events [--document PACKAGE | --from YYYY-MM --months N] SOURCE
//                 [--format tab|csv] [--locale NAME] [--update] [--save PACKAGE]
//                 [--dump] [--days FROM TO]
// with SOURCE one of the sources of importSources(), such as --text FILE.
struct ImportEventsArguments
{
    // The document the events go to: a saved package, or a new calendar over
    // the months, or (neither given) a new document as the program makes one.
    QString documentPackage;
    CalendarDate firstMonth;
    int months = 0;
    const ImportSource *source = nullptr;
    QString sourceValue;
    // Event text files: true for tab-separated, false for comma-separated.
    bool tabSeparated = true;
    // A locale name such as "de_DE": the user's locale while importing.
    QString locale;
    // Events that came from the same source before take its values.
    bool update = false;
    QString savePackage;
    bool dump = false;
    CalendarDate firstDay;
    CalendarDate lastDay;

    static std::variant<ImportEventsArguments, QString> parse(const QStringList &arguments);
    static QString usage();
};

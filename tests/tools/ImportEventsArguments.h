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
// with SOURCE one of the sources of importSources(), such as --text FILE,
// and for --ov4 FILE also [--pictures DIR] [--no-library].
struct ImportEventsArguments
{
    // The document the events go to: a saved package, or a new calendar over
    // the months, or (neither given) a new document as the program makes one.
    QString documentPackage;
    CalendarDate firstMonth;
    int months = 0;
    const ImportSource *source = nullptr;
    QString sourceValue;
    // Every value of the source: its option may be given again (--ics A --ics B).
    QStringList sourceValues;
    // Event text files: true for tab-separated, false for comma-separated.
    bool tabSeparated = true;
    // A locale name such as "de_DE": the user's locale while importing.
    QString locale;
    // Events that came from the same source before take its values.
    bool update = false;
    // Previous-version documents: the folder their pictures' new folder goes
    // into, in place of the picture library (or, with noLibrary, of the run's
    // temporary folder); noLibrary answers "No" to putting the pictures into
    // the library.
    QString picturesFolder;
    bool noLibrary = false;
    // Holiday lists: how the list's holidays are ticked (0 all, 1 inside the
    // calendar, 2 from its start on, -1 none).
    int tick = 2;
    // Server accounts (--caldav, --carddav): the user, the file holding the
    // password, the collections to import (all when none), whether only to
    // list them, certificates to trust besides the system's, and, for tests
    // only, plain http to a loopback address.
    QString user;
    QString passwordFile;
    QStringList collections;
    bool listCollections = false;
    QString caFile;
    bool plainHttpLoopback = false;
    QString savePackage;
    bool dump = false;
    CalendarDate firstDay;
    CalendarDate lastDay;

    static std::variant<ImportEventsArguments, QString> parse(const QStringList &arguments);
    static QString usage();
};

#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

struct ImportReport;

// Tells the user, when an import has ended, what it could not bring in: that
// the source held no events (the title naming the source), that events lay
// before the calendar's start and were left out, which rows could not be
// read, which repeat rules were dropped, which lines listed dates past what
// one import reads, which series were cut short and
// which brought no copies, which events were left out as the import was
// cut short, and which calendars of a server account another server keeps;
// and what came in other than written (events given again, ends before
// starts, cut titles, series as copies, zones not known or too costly to
// read). Lists name their first items and count the rest. After a Cancel
// that kept part of the import, it says how many events came in and that
// the rest were left out; nothing is said after a Cancel that kept nothing
// or a refused import, nor when everything came in.
class ImportOutcomeAlert
{
public:
    static void present(const ImportReport &report, const QString &sourceName, QWidget *window);
    // That the user stopped the import of `sourceName` after `cameIn`
    // events had come in, the rest left out; nothing when none came in.
    static void presentStopped(qint64 cameIn, const QString &sourceName, QWidget *window);
    // What the import could not bring in, a text for each kind of thing
    // left out, as present() tells it.
    static QStringList whatWasLeftOut(const ImportReport &report);
    // Tells that an import ran out of memory, which changed nothing; the
    // report of such an import.
    static ImportReport outOfMemory();
};

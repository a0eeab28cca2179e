#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

struct OV4ImportReport;

// What the user is told at the end of an import of old files.
class LegacyImportAlerts
{
public:
    // Events that could not be imported, by their texts: listed in the alert
    // when there are few; with 11 or more the alert says so shortly and the
    // log lists them. Nothing for an empty list.
    static void reportFailedEvents(const QStringList &titles, const QString &path, QWidget *window);
    // Pictures that were kept in the old picture format because they could
    // not be decoded, and pictures that could not be saved at all, by name.
    static void reportPictures(const QStringList &keptInOldFormat, const QStringList &notSaved, const QString &path,
                               QWidget *window);
    // What the import of an old document left out, with why, and what came
    // in other than the document had it, each event by the place of its
    // record: damaged records, records of a kind the import does not make,
    // records past the most one import reads, a damaged index, events past
    // what one import adds, repeats cut short, events without their
    // pictures and texts cut. Lists name their first items and count the
    // rest. Nothing when all came in as written, nor after a Cancel (the
    // importer tells what it kept).
    static void reportEventsLeftOut(const OV4ImportReport &report, const QString &path, QWidget *window);
};

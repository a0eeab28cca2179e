#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DisplayItem;
class ManagedObject;

// What importing one old document did, for the alerts at its end and for
// the import tool.
struct OV4ImportReport
{
    // False when the file could not be read as an old document; nothing
    // changed then.
    bool opened = false;
    QList<ManagedObject *> events;
    // Floating texts, each a note on the current page.
    QList<DisplayItem *> notes;
    // Copies made on the days of events whose repetition no rule gives.
    int detachedCopies = 0;
    // The texts of events that held no date, and where each stands among the
    // file's event records (from 1).
    QStringList failedTitles;
    QList<int> failedEventNumbers;
    // Events that lay outside the calendar: not made.
    int outside = 0;
    // Where the events stand among the file's records (from 1) that were
    // left out as the import was cut short at what one import may add, and
    // how many single events that is.
    QList<int> leftOutEventNumbers;
    qint64 mostEvents = 0;
    // Where the events and notes stand whose titles were cut, being longer
    // than any page shows.
    QList<int> cutTitleNumbers;
    int picturesSaved = 0;
    // Pictures that could not be decoded, saved in the old picture format.
    QStringList picturesKeptInOldFormat;
    // Pictures that could not be written at all; their events have none.
    QStringList picturesNotSaved;
    bool cancelled = false;
};

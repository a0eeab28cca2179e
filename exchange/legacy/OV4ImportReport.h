#pragma once

#include "exchange/import/CutSeries.h"

#include <QList>
#include <QString>
#include <QStringList>

class DisplayItem;
class ManagedObject;

// What importing one old document did, for the alerts at its end and for
// the import tool. Events are told by where their records stand among the
// file's event records, from 1.
struct OV4ImportReport
{
    // False when the file could not be read as an old document; nothing
    // changed then.
    bool opened = false;
    QList<ManagedObject *> events;
    // Floating texts, each a note on the current page.
    QList<DisplayItem *> notes;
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
    // Event records that could not be read: damaged ones, and those past the
    // most hunks a document is read for.
    QList<int> damagedEventNumbers;
    QList<int> unreadEventNumbers;
    // Records of a kind the import does not make: duplicated floating texts
    // and kinds the previous version did not write.
    QList<int> unmadeKindNumbers;
    // Parts of the file's index could not be read: what they list is not
    // known.
    bool damagedIndex = false;
    // Events and notes that came without the picture they name, which the
    // file did not give or which could not be saved.
    QList<int> withoutPictureNumbers;
    // Events whose days the walk through their repeats had not all found
    // when the document's steps ran out: they came on the days shown.
    QList<CutSeries> cutRepeats;
    // The pictures, saved before the events are made.
    struct Pictures
    {
        int saved = 0;
        // Those that could not be decoded, saved in the old picture format.
        QStringList keptInOldFormat;
        // Those that could not be written at all; their events have none.
        QStringList notSaved;
    } pictures;
    bool cancelled = false;

    // A Cancel took back all that was made of the events: only the pictures
    // saved before are left to tell of.
    void takenBack()
    {
        OV4ImportReport nothingMade;
        nothingMade.opened = opened;
        nothingMade.pictures = pictures;
        nothingMade.cancelled = true;
        *this = std::move(nothingMade);
    }
};

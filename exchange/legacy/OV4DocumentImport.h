#pragma once

#include "exchange/import/ImportAllowance.h"
#include "exchange/legacy/LegacyPictureSaving.h"
#include "exchange/legacy/OV4ImportReport.h"
#include "exchange/legacy/readers/OV4File.h"
#include "exchange/legacy/readers/OV4WalkBudget.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CalendarDocument;
class CalendarDate;
class CalendarEvent;
class EventImportSession;
struct OV4Event;
struct OV4EventTextRecord;

// Brings an old document into a calendar document: its pictures first, into
// a new folder named after the file, then its events, each a series of the
// current model where it repeats (OV4Repetition), and its floating texts as
// notes on the current page. Everything it makes is one undo step (an
// EventImportSession), and what it adds is bounded as every import's is
// (ImportAllowance); the walks for the days of its events' repeats share one
// budget (OV4WalkBudget). Every event record of the file comes in or is
// told of in the report, with why.
class OV4DocumentImport
{
public:
    // Asked before each picture and each event with the number done so far,
    // and once more with all of them done, before what was made is handed
    // over; false stops the import there. Between two items what was made
    // stays; once all are made, a stop takes them back: nothing is added.
    using Progress = LegacyProgress;

    // `pictureBase` is the folder the new picture folder goes into (the
    // picture library, or the run's temporary folder when the pictures are
    // only for the document).
    // `mostAdded` bounds what the import adds (ImportAllowance).
    OV4DocumentImport(CalendarDocument &document, const QString &pictureBase, Progress pictureProgress = {},
                      Progress eventProgress = {}, qint64 mostAdded = ImportAllowance::MostAdded);

    OV4ImportReport importOV4FileAtPath(const QString &path);
    // An old document read already (off the main thread); none when it could
    // not be read.
    OV4ImportReport importOV4File(const std::optional<OV4File> &file);
    // The lines of an old event text file: an all-day event on each line's
    // day, titled with its text; lines without a date are reported by their
    // titles and line numbers.
    OV4ImportReport importEventTextRecords(const QList<OV4EventTextRecord> &records);

private:
    void savePictures(const OV4File &file);
    // Runs `making` in a session of its own; false when it was stopped.
    // When all was made, asks the events' progress once more: a stop then
    // takes everything back, else the events made join the list and become
    // the selection, and the notes the selection on the page.
    void makeInSession(int items, const std::function<bool()> &making);
    // False once Cancel was chosen.
    bool importEvents(const OV4File &file);
    // False once Cancel was chosen (heard in the walk for its days).
    bool importDatedEvent(const OV4Event &old, const SavedLegacyPicture *picture);
    // A new all-day event of the import on `day`, its change questions off.
    CalendarEvent *makeAllDayEvent(const CalendarDate &day, const QString &title);
    void importFloatingText(const OV4Event &old, const SavedLegacyPicture *picture);
    // The saved picture the event names; none for none, and none when the
    // picture could not be read or saved.
    const SavedLegacyPicture *savedPicture(const OV4Event &old) const;
    // An event or note made without the picture it names is told by its
    // number.
    void tellWithoutPicture(const OV4Event &old, const SavedLegacyPicture *picture);
    // `title` cut where it is longer than any page shows (ImportedTitle),
    // which is told by the `number` of its record.
    QString importedTitle(const QString &title, int number);

    CalendarDocument &m_document;
    QString m_pictureBase;
    Progress m_pictureProgress;
    Progress m_eventProgress;
    qint64 m_mostAdded;
    // Saved pictures by their old ID.
    QHash<quint32, SavedLegacyPicture> m_pictures;
    OV4ImportReport m_report;
    // Of the import under way.
    EventImportSession *m_session = nullptr;
    std::optional<ImportAllowance> m_allowance;
    std::optional<OV4WalkBudget> m_walk;
    // Where the events' progress stands, and its end.
    int m_eventStep = 0;
    int m_eventSteps = 0;
};

/*
 * Brings an old document or the records of an old event text file into a calendar document and
 * gathers in m_report what happened. For a document the pictures are written to disk first, since
 * events and notes then refer to the saved files by path. Events are made inside makeInSession,
 * which sets up the allowance and the session that the making functions rely on and decides
 * whether the work is kept or taken back. Progress functions double as the way to cancel: an
 * answer of false stops the work. Report and picture map are cleared at the start of each import.
 */
#include "exchange/legacy/OV4DocumentImport.h"

#include "document/CalendarDocument.h"
#include "document/commands/ElementCreation.h"
#include "elements/items/DisplayItem.h"
#include "exchange/calendars/OV4EventTextFile.h"
#include "exchange/import/EventImportSession.h"
#include "exchange/import/ImportedTitle.h"
#include "exchange/legacy/OV4Repetition.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DisplayStyle.h"
#include "model/Recurrence.h"

#include <QScopedValueRollback>

#include <new>

namespace {

// Without a progress function the import cannot be cancelled and runs to its end.
bool keepsGoing(const OV4DocumentImport::Progress &progress, int done, int total)
{
    return !progress || progress(done, total);
}

// The events' progress moves within an event too, as its days are walked:
// an event can walk every day of a long calendar.
constexpr int ProgressStepsPerEvent = 100;

} // namespace

OV4DocumentImport::OV4DocumentImport(CalendarDocument &document, const QString &pictureBase,
                                     Progress pictureProgress, Progress eventProgress, qint64 mostAdded)
    : m_document(document)
    , m_pictureBase(pictureBase)
    , m_pictureProgress(std::move(pictureProgress))
    , m_eventProgress(std::move(eventProgress))
    , m_mostAdded(mostAdded)
{
}

OV4ImportReport OV4DocumentImport::importOV4FileAtPath(const QString &path)
{
    return importOV4File(OV4File::openFileWithPath(path));
}

OV4ImportReport OV4DocumentImport::importOV4File(const std::optional<OV4File> &file)
{
    // Cleared before the first return, so a file that could not be opened gives a fresh report
    // with `opened` unset and not the results of the import before.
    m_report = OV4ImportReport();
    m_pictures.clear();
    if (!file || !m_document.calendar())
        return m_report;
    m_report.opened = true;
    // Records the reader could not deliver are sorted by cause; whatever is not damaged goes to
    // the unread list.
    for (const UnreadOV4Event &unread : file->unreadEvents())
        (unread.why == UnreadOV4Event::Why::Damaged ? m_report.damagedEventNumbers : m_report.unreadEventNumbers)
            .append(unread.recordNumber);
    m_report.damagedIndex = file->hunkFile().damagedNodes() > 0;
    // Must come before the events, which look up their pictures in the map filled here. A Cancel
    // at this stage returns before a session is opened, so no events are made, while the pictures
    // already written stay on disk.
    savePictures(*file);
    if (m_report.cancelled)
        return m_report;
    // Heard within one event's walk, where the events' progress stands.
    m_walk.emplace(MaximumWalkedSteps, [this] { return keepsGoing(m_eventProgress, m_eventStep, m_eventSteps); });
    // Three events make 300 steps in all, so the final call in makeInSession reports 300 of 300.
    makeInSession(int(file->events().size()) * ProgressStepsPerEvent, [&] { return importEvents(*file); });
    m_walk.reset();
    return m_report;
}

OV4ImportReport OV4DocumentImport::importEventTextRecords(const QList<OV4EventTextRecord> &records)
{
    m_report = OV4ImportReport();
    m_pictures.clear();
    Calendar *calendar = m_document.calendar();
    if (!calendar)
        return m_report;
    m_report.opened = true;
    makeInSession(int(records.size()), [&] {
        for (int i = 0; i < records.size(); ++i) {
            if (!keepsGoing(m_eventProgress, i, int(records.size())))
                return false;
            const OV4EventTextRecord &record = records.at(i);
            const CalendarDate day = record.date.beginningOfDay();
            // The tests run from the cheapest reason to refuse to the dearest: no valid day, a day
            // the calendar cannot use, then the allowance. A record refused earlier therefore uses
            // up none of the allowance.
            if (day.isNull()) {
                m_report.failedTitles.append(record.title);
                m_report.failedEventNumbers.append(record.line);
            } else if (!Calendar::usableStartDate(day, CalendarDate(), Calendar::FutureStarts::Allowed, *calendar)) {
                ++m_report.outside;
            } else if (!m_allowance->take(day, nullptr)) {
                // The loop goes on after a refusal, so that the later records are examined too and
                // the report names each one left out.
                m_report.leftOutEventNumbers.append(record.line);
                m_report.mostEvents = m_allowance->mostEvents();
            } else if (CalendarEvent *event = makeAllDayEvent(day, importedTitle(record.title, record.line))) {
                event->setUserVerifyBeforeChanges(true);
                m_report.events.append(event);
            }
        }
        return true;
    });
    return m_report;
}

// Runs `making` with a session and a fresh allowance in place. There are three ways out: an answer
// of false keeps what was made and ends the session as stopped, a Cancel at the very last step
// takes it all back, and a failed allocation takes it all back and passes the exception on to the
// caller.
void OV4DocumentImport::makeInSession(int items, const std::function<bool()> &making)
{
    m_allowance.emplace(*m_document.calendar(), m_mostAdded);
    EventImportSession session(m_document);
    // Points m_session at the local session for the length of this call. Being declared after the
    // session, it is undone first, also when an exception passes through, so the member never
    // points at a destroyed session.
    const QScopedValueRollback current(m_session, &session);
    try {
        if (!making()) {
            m_report.cancelled = true;
        } else if (!keepsGoing(m_eventProgress, items, items)) {
            // A Cancel that comes once all is made, as it is handed over,
            // would otherwise change nothing.
            session.takeBack();
            m_report.takenBack();
        }
    } catch (const std::bad_alloc &) {
        // The events made so far are taken back before the exception leaves, so the caller meets a
        // document without half an import.
        session.takeBack();
        throw;
    }
    if (m_report.cancelled)
        session.endStopped();
    else
        session.end();
    if (!m_report.notes.isEmpty())
        m_document.setSelectedDisplayItems(m_report.notes);
}

void OV4DocumentImport::savePictures(const OV4File &file)
{
    const QString path = file.hunkFile().path();
    const QList<LegacyPicture> &pictures = file.images();
    // Returns before createUniqueFolder is called, so a document without pictures leaves no empty
    // folder.
    if (pictures.isEmpty())
        return;
    const SavedLegacyPictures saved = LegacyPictureSaving::savePictures(
        pictures, LegacyPictureSaving::createUniqueFolder(m_pictureBase, LegacyPictureNames(path).sourceName()),
        m_pictureProgress);
    m_report.cancelled = saved.cancelled;
    m_report.pictures.saved = int(saved.saved.size());
    m_report.pictures.keptInOldFormat = saved.keptInOldFormat;
    m_report.pictures.notSaved = saved.notSaved;
    for (const SavedLegacyPicture &picture : saved.saved) {
        // The first picture saved under an ID wins. If two pictures share ID 128, both files are
        // on disk, but events asking for 128 get the first one.
        if (!m_pictures.contains(quint32(picture.picture.resourceID)))
            m_pictures.insert(quint32(picture.picture.resourceID), picture);
    }
}

bool OV4DocumentImport::importEvents(const OV4File &file)
{
    const QList<OV4Event> &events = file.events();
    const int steps = int(events.size()) * ProgressStepsPerEvent;
    m_eventSteps = steps;
    for (int i = 0; i < events.size(); ++i) {
        // Kept in a member because m_walk's callback reports it during the long walk of a single
        // event. With three events the second stands at step 100 of 300.
        m_eventStep = i * ProgressStepsPerEvent;
        if (!keepsGoing(m_eventProgress, m_eventStep, steps))
            return false;
        const OV4Event &old = events.at(i);
        // False comes back only when the walk over the days was stopped, which ends the whole
        // import. An event that was merely refused answers true, and the loop goes on.
        if (old.eKind == OV4Event::DatedEvent && !importDatedEvent(old, savedPicture(old)))
            return false;
        if (old.eKind == OV4Event::FloatingText)
            importFloatingText(old, savedPicture(old));
        else if (old.eKind != OV4Event::DatedEvent)
            m_report.unmadeKindNumbers.append(old.recordNumber);
    }
    return true;
}

// ID 0 stands for no picture and is not looked up. The answer points into m_pictures, so it must
// not be held past a change to that map.
const SavedLegacyPicture *OV4DocumentImport::savedPicture(const OV4Event &old) const
{
    const auto picture = old.pictureID != 0 ? m_pictures.constFind(old.pictureID) : m_pictures.constEnd();
    return picture != m_pictures.constEnd() ? &*picture : nullptr;
}

// Only an event that names a picture which was not saved is noted; ID 0 means there was nothing to
// lose.
void OV4DocumentImport::tellWithoutPicture(const OV4Event &old, const SavedLegacyPicture *picture)
{
    if (old.pictureID != 0 && !picture)
        m_report.withoutPictureNumbers.append(old.recordNumber);
}

bool OV4DocumentImport::importDatedEvent(const OV4Event &old, const SavedLegacyPicture *picture)
{
    const int number = old.recordNumber;
    // An event with neither text nor picture has nothing to show and is passed over without an
    // entry in the report.
    if (old.eventText.isEmpty() && old.pictureID == 0)
        return true;
    const CalendarDate day = old.eventDate().beginningOfDay();
    if (day.isNull()) {
        m_report.failedTitles.append(old.eventText);
        m_report.failedEventNumbers.append(number);
        return true;
    }
    Calendar &calendar = *m_document.calendar();
    if (!Calendar::usableStartDate(day, old.eventRecurrenceEndDate(), Calendar::FutureStarts::Allowed, calendar)) {
        ++m_report.outside;
        return true;
    }
    // Once the import is cut short, the days of the events after it are not
    // worth finding.
    std::optional<OV4Repetition> repetition;
    if (!m_allowance->cutShort()) {
        repetition = OV4Repetition::forEvent(old, day, calendar.startDate(), calendar.endDate(), *m_walk);
        // Asked before `repetition` is looked at, so that a walk broken off by Cancel ends the
        // import instead of listing the event as left out.
        if (m_walk->stopped())
            return false;
    }
    RecurrenceExpansion::Expanded expanded;
    // Two cases meet here: no repetition, whether skipped or not found, and an allowance that
    // refuses the event. A single event passes no rule. For a series, `expanded` is filled here
    // and handed on below when the occurrences are made.
    if (!repetition || !m_allowance->take(repetition->start, repetition->rule ? &*repetition->rule : nullptr, 0,
                                          &expanded)) {
        m_report.leftOutEventNumbers.append(number);
        m_report.mostEvents = m_allowance->mostEvents();
        return true;
    }
    // Starts on the day the repetition gives, which need not be the day stored in the record.
    CalendarEvent *event = makeAllDayEvent(repetition->start, importedTitle(old.eventText, number));
    if (!event)
        return true;
    if (picture && event->displayStyle())
        event->displayStyle()->changePicture(picture->path);
    tellWithoutPicture(old, picture);
    // Its occurrences are made as any series' are, in blocks, by the
    // import's one step.
    if (repetition->rule) {
        if (Recurrence *recurrence = event->recurrence())
            recurrence->setRule(*repetition->rule);
        event->generateRecurringEventsAndCatalog(expanded);
    }
    if (repetition->cut)
        m_report.cutRepeats.append({number, repetition->otherDays});
    // makeAllDayEvent switched this off; it goes on again only after the picture and the rule are
    // set, so the import's own changes run without it.
    event->setUserVerifyBeforeChanges(true);
    m_report.events.append(event);
    return true;
}

// Usable only while makeInSession runs, since the event comes from m_session. The span runs from
// the given day to its end and is marked as all-day.
CalendarEvent *OV4DocumentImport::makeAllDayEvent(const CalendarDate &day, const QString &title)
{
    CalendarEvent *event = m_session->newEvent({day, day.endOfDay(), true}, title);
    if (event)
        event->setUserVerifyBeforeChanges(false);
    return event;
}

// Works on a copy and notes the number only when something was cut. The number is the record's
// place for a document and the line for a text file.
QString OV4DocumentImport::importedTitle(const QString &title, int number)
{
    QString cut = title;
    if (ImportedTitle::cut(cut))
        m_report.cutTitleNumbers.append(number);
    return cut;
}

// Notes carry no day, so neither the calendar's range nor the allowance is asked. They are made
// through the document's element creation instead of the session, and makeInSession selects them
// once the session has ended.
void OV4DocumentImport::importFloatingText(const OV4Event &old, const SavedLegacyPicture *picture)
{
    DisplayItem *note = m_document.elementCreation().addDisplayItemOfType(ElementType::Note);
    if (!note)
        return;
    note->setTitle(importedTitle(old.eventText, old.recordNumber));
    if (picture)
        note->changePicture(picture->path);
    tellWithoutPicture(old, picture);
    m_report.notes.append(note);
}

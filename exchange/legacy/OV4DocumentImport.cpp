#include "exchange/legacy/OV4DocumentImport.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/EventListServices.h"
#include "document/commands/ElementCreation.h"
#include "exchange/calendars/OV4EventTextFile.h"
#include "exchange/import/ImportedTitle.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/UndoableEdit.h"
#include "exchange/legacy/OV4Repetition.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DetachingBatch.h"
#include "model/DisplayStyle.h"
#include "model/Recurrence.h"

namespace {

// An event of an old document can stand for a copy on every day of the
// calendar: Cancel is heard among them.
constexpr qsizetype CopiesBetweenCancelChecks = 64;

const char *const OV4ImportActionName = "ImportEventsActionName";
const QString StartDateKey = QStringLiteral("startDate");

bool keepsGoing(const OV4DocumentImport::Progress &progress, int done, int total)
{
    return !progress || progress(done, total);
}

// The events' progress moves within an event too, as its copies are made:
// an event can stand for a copy on every day of the calendar.
constexpr int ProgressStepsPerEvent = 100;

// While many events come at once the window's list takes them in together,
// at the end, not one by one.
std::unique_ptr<NestingCounter::Scope> listTakingEventsTogether(CalendarDocument &document)
{
    EventListServices *list = document.eventList();
    return list ? std::make_unique<NestingCounter::Scope>(list->takingEventsTogether()) : nullptr;
}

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
    m_report = OV4ImportReport();
    m_pictures.clear();
    Calendar *calendar = m_document.calendar();
    if (!file || !calendar)
        return m_report;
    m_report.opened = true;
    savePictures(*file);
    if (!m_report.cancelled)
        importEvents(*file);
    selectWhatWasMade();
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
    m_allowance.emplace(*calendar, m_mostAdded);
    {
        const NestingCounter::Scope noRedraws = Event::suppressingAllEventsNeedsDisplay();
        const std::unique_ptr<NestingCounter::Scope> together = listTakingEventsTogether(m_document);
        const UndoableEdit step(*calendar, OV4ImportActionName);
        for (int i = 0; i < records.size(); ++i) {
            if (!keepsGoing(m_eventProgress, i, int(records.size()))) {
                m_report.cancelled = true;
                break;
            }
            const OV4EventTextRecord &record = records.at(i);
            const CalendarDate day = record.date.beginningOfDay();
            if (day.isNull()) {
                m_report.failedTitles.append(record.title);
                m_report.failedEventNumbers.append(record.line);
            } else if (!Calendar::usableStartDate(day, CalendarDate(), Calendar::FutureStarts::Allowed, *calendar)) {
                ++m_report.outside;
            } else if (!m_allowance->take(day, nullptr)) {
                m_report.leftOutEventNumbers.append(record.line);
                m_report.mostEvents = m_allowance->mostEvents();
            } else if (CalendarEvent *event = makeAllDayEvent(day, importedTitle(record.title, record.line))) {
                event->setUserVerifyBeforeChanges(true);
                m_report.events.append(event);
            }
        }
    }
    selectWhatWasMade();
    return m_report;
}

void OV4DocumentImport::selectWhatWasMade()
{
    for (qsizetype i = 0; i < m_report.events.size(); ++i)
        m_document.selectEvent(m_report.events.at(i), i == 0 ? SelectionChange::Replace : SelectionChange::Add);
    if (!m_report.notes.isEmpty())
        m_document.setSelectedDisplayItems(m_report.notes);
}

void OV4DocumentImport::savePictures(const OV4File &file)
{
    const QString path = file.hunkFile().path();
    const QList<LegacyPicture> &pictures = file.images();
    if (pictures.isEmpty())
        return;
    const SavedLegacyPictures saved = LegacyPictureSaving::savePictures(
        pictures, LegacyPictureSaving::createUniqueFolder(m_pictureBase, LegacyPictureNames(path).sourceName()),
        m_pictureProgress);
    m_report.cancelled = saved.cancelled;
    m_report.picturesSaved = int(saved.saved.size());
    m_report.picturesKeptInOldFormat = saved.keptInOldFormat;
    m_report.picturesNotSaved = saved.notSaved;
    for (const SavedLegacyPicture &picture : saved.saved) {
        if (!m_pictures.contains(quint32(picture.picture.resourceID)))
            m_pictures.insert(quint32(picture.picture.resourceID), picture);
    }
}

void OV4DocumentImport::importEvents(const OV4File &file)
{
    Calendar &calendar = *m_document.calendar();
    m_allowance.emplace(calendar, m_mostAdded);
    const NestingCounter::Scope noRedraws = Event::suppressingAllEventsNeedsDisplay();
    const std::unique_ptr<NestingCounter::Scope> together = listTakingEventsTogether(m_document);
    const UndoableEdit step(calendar, OV4ImportActionName);
    const QList<OV4Event> &events = file.events();
    const int steps = int(events.size()) * ProgressStepsPerEvent;
    for (int i = 0; i < events.size(); ++i) {
        if (!keepsGoing(m_eventProgress, i * ProgressStepsPerEvent, steps)) {
            m_report.cancelled = true;
            return;
        }
        const OV4Event &old = events.at(i);
        const auto picture = old.pictureID != 0 ? m_pictures.constFind(old.pictureID) : m_pictures.constEnd();
        const SavedLegacyPicture *saved = picture != m_pictures.constEnd() ? &*picture : nullptr;
        const auto keepGoing = [this, i, steps](double madeOfEvent) {
            return keepsGoing(m_eventProgress, i * ProgressStepsPerEvent + int(madeOfEvent * ProgressStepsPerEvent), steps);
        };
        if (old.eKind == OV4Event::DatedEvent && !importDatedEvent(old, i + 1, saved, keepGoing)) {
            m_report.cancelled = true;
            return;
        }
        if (old.eKind == OV4Event::FloatingText)
            importFloatingText(old, i + 1, saved);
    }
}

bool OV4DocumentImport::importDatedEvent(const OV4Event &old, int number, const SavedLegacyPicture *picture,
                                          const std::function<bool(double madeOfEvent)> &keepGoing)
{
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
    const OV4Repetition repetition = OV4Repetition::forEvent(old, day, calendar.startDate(), calendar.endDate());
    if (!m_allowance->take(day, repetition.rule ? &*repetition.rule : nullptr, repetition.detachedDates.size())) {
        m_report.leftOutEventNumbers.append(number);
        m_report.mostEvents = m_allowance->mostEvents();
        return true;
    }
    CalendarEvent *event = makeAllDayEvent(day, importedTitle(old.eventText, number));
    if (!event)
        return true;
    if (picture && event->displayStyle())
        event->displayStyle()->changePicture(picture->path);
    if (repetition.rule) {
        if (Recurrence *recurrence = event->recurrence())
            recurrence->setRule(*repetition.rule);
        event->generateRecurringEventsAndCatalog();
    }
    bool going = true;
    {
        // Catalogued and recorded once for all its copies: each would
        // otherwise go over every copy made before it.
        const DetachingBatch copies(*event);
        for (qsizetype copy = 0; copy < repetition.detachedDates.size(); ++copy) {
            if (copy % CopiesBetweenCancelChecks == CopiesBetweenCancelChecks - 1
                && !keepGoing(double(copy) / double(repetition.detachedDates.size()))) {
                going = false;
                break;
            }
            if (event->makeNewDetachedEventFromEvent(event, QVariant::fromValue(repetition.detachedDates.at(copy)),
                                                     StartDateKey, DetachedEventSelection::Unchanged))
                ++m_report.detachedCopies;
        }
    }
    event->setUserVerifyBeforeChanges(true);
    m_report.events.append(event);
    return going;
}

CalendarEvent *OV4DocumentImport::makeAllDayEvent(const CalendarDate &day, const QString &title)
{
    // An empty title stays empty rather than become a new event's name.
    CalendarEvent *event = m_document.newCalendarEventForDate(day, title.isNull() ? QStringLiteral("") : title,
                                                              MoreToCome::Yes, NewEventOption::NoUndoGroup);
    if (!event)
        return nullptr;
    event->setUserVerifyBeforeChanges(false);
    event->setAllDay(true);
    event->setEndDateAndTime(day.endOfDay());
    return event;
}

QString OV4DocumentImport::importedTitle(const QString &title, int number)
{
    QString cut = title;
    if (ImportedTitle::cut(cut))
        m_report.cutTitleNumbers.append(number);
    return cut;
}

void OV4DocumentImport::importFloatingText(const OV4Event &old, int number, const SavedLegacyPicture *picture)
{
    DisplayItem *note = m_document.elementCreation().addDisplayItemOfType(ElementType::Note);
    if (!note)
        return;
    note->setTitle(importedTitle(old.eventText, number));
    if (picture)
        note->changePicture(picture->path);
    m_report.notes.append(note);
}

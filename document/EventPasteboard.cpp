/*
 * Moves events between a document and a pasteboard as a list of dictionary forms, and removes
 * events from the document. Copying writes the forms; pasting checks the whole list before it
 * creates anything, then inserts, dates and selects the new events. Cut and delete share
 * removeEvents, and each wraps its work in an undo step on the calendar, so without a calendar
 * cut, paste and delete do nothing.
 */
#include "document/EventPasteboard.h"

#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "document/EventRemovalQuestion.h"
#include "elements/items/UndoableEdit.h"
#include "model/Calendar.h"
#include "model/Event.h"
#include "model/EventDictionaryForm.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "model/RecurringEvent.h"
#include "platform/archive/PasteboardArchive.h"

#include <algorithm>

namespace {

// The writer names every event a plain one; anything else is not ours.
bool isPastableEventForm(const QVariant &form)
{
    if (form.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap dictionary = form.toMap();
    const QVariant name = dictionary.value(EntityNameKey);
    // A missing name yields an invalid variant, which fails the type test.
    return name.typeId() == QMetaType::QString && name.toString() == CalendarEventEntity
        && EventDictionaryForm::hasReadableParts(dictionary);
}

} // namespace

EventPasteboard::EventPasteboard(CalendarDocument &document)
    : m_document(document)
{
}

void EventPasteboard::copyEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard) const
{
    QVariantList forms;
    for (ManagedObject *object : events) {
        if (const auto *event = dynamic_cast<const Event *>(object)) {
            QVariantMap form = event->dictionaryRepresentation();
            // Overwrites whatever entity name the form carried. Pasting accepts no other name, so
            // this line and isPastableEventForm must agree.
            form.insert(EntityNameKey, CalendarEventEntity);
            forms.append(form);
        }
    }
    // With no events among the objects, the pasteboard keeps its present contents.
    if (forms.isEmpty())
        return;
    ArchiveError error;
    if (!PasteboardArchive::write(forms, OrvaneEventItemPBoardType, pasteboard, &error))
        qCWarning(documentLog, "CalendarDocument::copyEvents: the events could not be archived: %s",
                  qPrintable(error.message));
}

void EventPasteboard::cutEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard)
{
    if (events.isEmpty() || !m_document.calendar())
        return;
    const UndoableEdit cut(*m_document.calendar(), "CutUndoActionName");
    // The forms are read from the live events, so copying has to come before removal.
    copyEvents(events, pasteboard);
    removeEvents(events);
}

QList<ManagedObject *> EventPasteboard::pasteEventsOnDate(const CalendarDate &date, const QMimeData *pasteboard)
{
    // A clipboard without events is an ordinary case and returns without a log line; the refusals
    // further down are logged.
    if (!PasteboardArchive::offers(OrvaneEventItemPBoardType, pasteboard) || !m_document.calendar())
        return {};
    ArchiveError error;
    const std::optional<QVariant> forms = PasteboardArchive::read(OrvaneEventItemPBoardType, pasteboard, &error);
    if (!forms) {
        qCWarning(documentLog, "CalendarDocument::pasteEvents: refused the clipboard's events: %s",
                  qPrintable(error.message));
        return {};
    }
    if (forms->typeId() != QMetaType::QVariantList) {
        qCWarning(documentLog, "CalendarDocument::pasteEvents: the clipboard holds no list of events");
        return {};
    }
    const QVariantList list = forms->toList();
    // One unsuitable entry refuses the whole list, and does so before the undo step opens.
    if (!std::all_of(list.cbegin(), list.cend(), isPastableEventForm)) {
        qCWarning(documentLog, "CalendarDocument::pasteEvents: the clipboard holds something other than events");
        return {};
    }
    QList<ManagedObject *> pasted;
    {
        // The inner block ends this step before the selection changes below.
        const UndoableEdit paste(*m_document.calendar(), "PasteUndoActionName");
        for (const QVariant &form : list) {
            Event *event = Event::insertFromDictionaryRepresentation(form.toMap(), m_document.managedObjectContext());
            if (!event) {
                // All or nothing: what was pasted before the refused one goes again.
                qCWarning(documentLog, "CalendarDocument::pasteEvents: refused an event of the clipboard");
                // Runs while the paste step is still open, so the insertions and their removal
                // fall within the same step.
                for (ManagedObject *made : std::as_const(pasted))
                    m_document.managedObjectContext()->deleteObject(made);
                return {};
            }
            // Every event gets the same date: two events copied from the 3rd and the 5th and
            // pasted on the 10th are both given the 10th. With a null date each keeps the start
            // from its form.
            if (!date.isNull())
                event->setStartDate(date);
            pasted.append(event);
        }
    }
    // The first event replaces the old selection and the rest join it: three events go Replace,
    // Add, Add. When nothing was pasted, the old selection stays.
    SelectionChange change = SelectionChange::Replace;
    for (ManagedObject *event : std::as_const(pasted)) {
        m_document.selectEvent(event, change);
        change = SelectionChange::Add;
    }
    return pasted;
}

void EventPasteboard::deleteEvents(const QList<ManagedObject *> &events)
{
    // The question stands last in the condition, so it is not put when there is nothing to delete
    // or no calendar.
    if (events.isEmpty() || !m_document.calendar() || !EventRemovalQuestion::shouldRemoveEvents(events))
        return;
    const UndoableEdit remove(*m_document.calendar(), "DeleteUndoActionName");
    removeEvents(events);
}

bool EventPasteboard::canPasteEventsFromPasteboard(const QMimeData *pasteboard) const
{
    // Looks at the offered type, not at the contents, so a paste may still be refused after this
    // returned true.
    return PasteboardArchive::offers(OrvaneEventItemPBoardType, pasteboard);
}

void EventPasteboard::removeEvents(const QList<ManagedObject *> &events)
{
    for (ManagedObject *event : events) {
        // Unselected first, so that the selection does not go on holding an event that is being
        // deleted.
        m_document.unselectEvent(event);
        deleteEventOfTheUser(event);
    }
}

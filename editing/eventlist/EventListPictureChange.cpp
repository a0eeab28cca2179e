/*
 * Gives one chosen picture file to the selected events, or to the current layout when none is
 * selected; the menu title follows the same choice of target.
 */
#include "editing/eventlist/EventListPictureChange.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "elements/items/UndoableEdit.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/Event.h"
#include "model/UsersPictureFile.h"
#include "platform/strings/LocalizedString.h"

QList<Event *> EventListPictureChange::targetsForChangePicture() const
{
    return m_document.typedSelectedEvents();
}

QString EventListPictureChange::menuTitle() const
{
    return ovString(targetsForChangePicture().isEmpty() ? QStringLiteral("ChangeBackgroundPicture")
                                                        : QStringLiteral("ChangeEventPicture"));
}

void EventListPictureChange::changePicture()
{
    // The targets are taken before the panel opens, so the picture goes to what was selected when
    // the command began.
    const QList<Event *> events = targetsForChangePicture();
    CalendarLayout *layout = events.isEmpty() ? m_document.currentLayout() : nullptr;
    if (events.isEmpty() && !layout)
        return;
    const std::optional<QString> path = CalendarImage::runOpenFilePanelForImages();
    Calendar *calendar = m_document.calendar();
    // The file is taken only with a path and a calendar at hand; an empty result ends the command
    // before an undo step is opened.
    if (!path || !calendar || takeUsersPictureFile(*calendar, *path).isEmpty())
        return;
    if (layout) {
        const UndoableEdit step(*layout, "ChangePictureActionName");
        layout->changePicture(*path);
        return;
    }
    // One step, opened on the first event, spans the whole loop.
    const UndoableEdit step(*events.first(), "ChangePictureActionName");
    for (Event *event : events)
        event->changePicture(*path);
}

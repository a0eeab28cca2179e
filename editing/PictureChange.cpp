/*
 * Works out what a new picture applies to, names the menu item after it and carries the change
 * out. The title and the change both start from the same search for targets, so the menu names
 * what the command will change. That search fills at most one of the three target lists; all three
 * empty stands for the page's background.
 */
#include "editing/PictureChange.h"

#include "document/CalendarLayout.h"
#include "editing/CalendarView.h"
#include "editing/DisplayItemController.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/Note.h"
#include "elements/items/UndoableEdit.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "document/CalendarDocument.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/UsersPictureFile.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "platform/store/EntityDescription.h"
#include "platform/strings/LocalizedString.h"

namespace {

// The entity name tells a month grid from other grids, and the grid type then tells a mini
// calendar from a full month. A grid without an entity gets the generic title, as does an element
// that is neither grid nor note.
QString titleKeyForOneItem(const DisplayItem &item)
{
    if (const auto *grid = dynamic_cast<const Grid *>(&item)) {
        if (grid->entity() && grid->entity()->name() == MonthGridEntity)
            return grid->gridType() == Grid::MiniCalendarType ? QStringLiteral("ChangeMiniCalendarBackgroundPicture")
                                                              : QStringLiteral("ChangeMonthBackgroundPicture");
        return QStringLiteral("ChangeGenericPicture");
    }
    if (const auto *note = dynamic_cast<const Note *>(&item))
        return note->noteType() == Note::PictureNote ? QStringLiteral("ChangePictureBackgroundPicture")
                                                     : QStringLiteral("ChangeNoteBackgroundPicture");
    return QStringLiteral("ChangeGenericPicture");
}

} // namespace

PictureChange::Targets PictureChange::targetsForChangePicture() const
{
    const QList<DisplayItem *> selected = m_view.displayItemController().visibleSelectedDisplayItems();
    Targets targets;
    // Looks inside a grid only when it is the single selected element. With two grids selected,
    // the grids themselves take the picture, whatever is selected in them.
    if (selected.size() == 1) {
        if (auto *grid = dynamic_cast<Grid *>(selected.first())) {
            for (ManagedObject *object : grid->gridSelectedEvents()) {
                if (auto *event = dynamic_cast<Event *>(object))
                    targets.events.append(event);
            }
            if (!targets.events.isEmpty())
                return targets;
            targets.styles = grid->selection().selectedDisplayStyles().values();
            if (!targets.styles.isEmpty())
                return targets;
        }
    }
    // Also reached with nothing selected: the list is then empty and size() is 0.
    targets.items = selected;
    return targets;
}

QString PictureChange::menuTitle() const
{
    // The number decides before the kind: two selected events give the plural title, one event the
    // event title. The last branch is left with exactly one style.
    const Targets targets = targetsForChangePicture();
    QString key = QStringLiteral("ChangeGenericPicture");
    if (targets.size() == 0)
        key = QStringLiteral("ChangeBackgroundPicture");
    else if (targets.size() > 1)
        key = QStringLiteral("ChangeGenericPicturePlural");
    else if (!targets.items.isEmpty())
        key = titleKeyForOneItem(*targets.items.first());
    else if (!targets.events.isEmpty())
        key = QStringLiteral("ChangeEventPicture");
    else
        key = QStringLiteral("ChangeGridElementPicture");
    return ovString(key);
}

void PictureChange::changePicture()
{
    CalendarLayout *layout = m_view.currentLayout();
    if (!layout)
        return;
    // Settled before the panel runs, so the picture goes to what was selected when the command was
    // given.
    const Targets targets = targetsForChangePicture();
    const std::optional<QString> path = CalendarImage::runOpenFilePanelForImages();
    Calendar *calendar = m_view.document().calendar();
    // A cancelled panel, a missing calendar or a file that could not be taken ends here, before
    // the undo step is opened.
    if (!path || !calendar || takeUsersPictureFile(*calendar, *path).isEmpty())
        return;
    // Lasts to the end of the function, so the changes to all targets form one step. The lists
    // that were not filled are empty and their loops do nothing.
    const UndoableEdit step(*layout, "ChangePictureActionName");
    if (targets.size() == 0)
        layout->changePicture(*path);
    for (DisplayItem *item : targets.items)
        item->changePicture(*path);
    for (DisplayStyle *style : targets.styles)
        style->changePicture(*path);
    for (Event *event : targets.events)
        event->changePicture(*path);
}

/*
 * Turns the drag events of a picture file into calls on one destination at a time: an element, the
 * page's background or none. Entering stores the file's path and tells the first destination; each
 * move finds the destination again and updates it or changes over to another. A drop checks the
 * file anew, then hands it to the destination or makes an element of it. An empty m_dragObject
 * means that no picture is being dragged, and m_active is the destination last told of the drag.
 */
#include "editing/PageDrops.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/commands/ElementCreation.h"
#include "editing/CalendarView.h"
#include "editing/DisplayItemController.h"
#include "editing/EditingLogging.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/UndoableEdit.h"
#include "model/Calendar.h"
#include "model/UsersPictureFile.h"
#include "platform/files/PictureFile.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace {

constexpr auto DraggedPictureFile = DisplayItem::DragObjectType::ImageFilePath;

} // namespace

bool PageDrops::Destination::operator==(const Destination &other) const
{
    // Weak pointers have no comparison, so the locked ones are compared. An expired one locks to
    // null and so equals no element at all.
    return background == other.background && item.lock() == other.item.lock();
}

PageDrops::PageDrops(CalendarView &view, DisplayItemController &items)
    : m_view(view)
    , m_items(items)
{
}

PageDrops::~PageDrops()
{
    // A destination still active hears that the drag is over. For the background this asks the
    // view, which must therefore still exist.
    exit();
}

QString PageDrops::dragObject(const QMimeData &data)
{
    if (!data.hasUrls())
        return {};
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    // Only the first file counts; it must read as a picture by its content.
    const QString path = urls.first().toLocalFile();
    PictureFile picture(path);
    picture.reader().setDecideFormatFromContent(true);
    // canRead is only a quick test of the data and does not decode the picture, so a damaged file
    // can pass here.
    return picture.isOpen() && picture.reader().canRead() ? path : QString();
}

PageDrops::Destination PageDrops::destinationAt(const PagePoint &point, Qt::KeyboardModifiers modifiers) const
{
    // Other flags, such as the keypad's, are masked out because the comparisons below are exact:
    // Alt with Shift is not Alt alone and goes on to the element under the pointer.
    const Qt::KeyboardModifiers held
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == Qt::AltModifier)
        return {};
    // Only the topmost element is asked. If it names no destination for the point, the spot counts
    // as empty and Meta alone still means the background.
    if (DisplayItem *item = m_view.displayItemAtPoint(point)) {
        if (DisplayItem *destination = item->dragDestinationAtPoint(point.toPointF()))
            return {destination->weak_from_this(), false};
    }
    if (held == Qt::MetaModifier && m_view.currentLayout())
        return {{}, true};
    return {};
}

ExternalDrag PageDrops::externalDrag(const QDropEvent &event) const
{
    // Anything but a picture file is told as a type no destination takes.
    return {m_dragObject.isEmpty() ? QVariant() : QVariant(m_dragObject),
            m_dragObject.isEmpty() ? DisplayItem::DragObjectType(0) : DraggedPictureFile,
            m_view.pagePoint(ViewPoint{event.position()}), event.modifiers()};
}

void PageDrops::enter(const Destination &destination, const ExternalDrag &drag)
{
    m_active = destination;
    if (m_active.background) {
        if (CalendarLayout *layout = m_view.currentLayout())
            layout->background().dragEntered();
    } else if (const auto item = std::dynamic_pointer_cast<DisplayItem>(m_active.item.lock())) {
        item->dragEnteredWithObject(drag);
    }
}

void PageDrops::update(const ExternalDrag &drag)
{
    // The background has no item to lock, so moves over it tell it nothing. The locked pointer
    // keeps an element alive during the call.
    if (const auto item = std::dynamic_pointer_cast<DisplayItem>(m_active.item.lock()))
        item->dragUpdatedWithObject(drag);
}

void PageDrops::exit()
{
    if (m_active.background) {
        if (CalendarLayout *layout = m_view.currentLayout())
            layout->background().dragExited();
    } else if (const auto item = std::dynamic_pointer_cast<DisplayItem>(m_active.item.lock())) {
        item->dragExited();
    }
    // Cleared so that a second exit, from cleanUp or the destructor, tells nobody twice.
    m_active = {};
}

void PageDrops::cleanUp()
{
    exit();
    m_dragObject.clear();
}

bool PageDrops::dragEntered(QDragMoveEvent &event)
{
    // Ends an earlier drag that never reported leaving, before its path and destination are
    // replaced.
    cleanUp();
    m_dragObject = dragObject(*event.mimeData());
    if (m_dragObject.isEmpty()) {
        event.ignore();
        return false;
    }
    // externalDrag reads m_dragObject, so the path must be stored by now.
    const ExternalDrag drag = externalDrag(event);
    enter(destinationAt(drag.location, drag.modifiers), drag);
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

bool PageDrops::dragMoved(QDragMoveEvent &event)
{
    if (m_dragObject.isEmpty()) {
        event.ignore();
        return false;
    }
    const ExternalDrag drag = externalDrag(event);
    const Destination destination = destinationAt(drag.location, drag.modifiers);
    if (destination == m_active) {
        update(drag);
    } else {
        // The old destination must be told first, since enter overwrites m_active. A change of
        // keys alone can lead here, without the pointer moving.
        exit();
        enter(destination, drag);
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

void PageDrops::dragLeft()
{
    cleanUp();
}

bool PageDrops::dropped(QDropEvent &event)
{
    CalendarLayout *layout = m_view.currentLayout();
    // The file is read again: it may have changed or gone since the drag came in.
    const QString path = dragObject(*event.mimeData());
    // A drop that no accepted drag came before is refused here too, as m_dragObject is then empty.
    if (!layout || path.isEmpty() || path != m_dragObject) {
        qCWarning(editingLog, "CalendarView::performDragOperation: the dropped file is no picture any more");
        cleanUp();
        event.ignore();
        return false;
    }
    // Taken once, before anything is changed for it; a file whose picture
    // does not read is refused, saying why.
    Calendar *calendar = m_view.document().calendar();
    if (!calendar || takeUsersPictureFile(*calendar, path).isEmpty()) {
        cleanUp();
        event.ignore();
        return false;
    }
    const ExternalDrag drag = externalDrag(event);
    const Destination destination = destinationAt(drag.location, drag.modifiers);
    // The keys or the place may differ from the last move, so the drop changes over as a move
    // would.
    if (!(destination == m_active)) {
        exit();
        enter(destination, drag);
    }
    bool done = false;
    {
        // The inner block ends the undo step before the state is reset and the page redrawn;
        // selecting a new element still falls within the step.
        const UndoableEdit step(*layout, "DragActionName");
        if (m_active.background) {
            done = layout->background().performDrag(path, LayoutBackground::DraggedFilePath);
            layout->background().concludeDrag();
        } else if (const auto item = std::dynamic_pointer_cast<DisplayItem>(m_active.item.lock())) {
            item->performDragWithObject(drag);
            item->concludeDrag();
            done = true;
        } else if (DisplayItem *made = m_view.document().elementCreation().addPictureDisplayItemWithPath(
                       path, drag.location.toPointF())) {
            m_items.selectItem(*made, DisplayItemController::Selecting::Alone);
            done = true;
        }
    }
    // Reset without exit, which would send dragExited after the drag was concluded.
    m_active = {};
    m_dragObject.clear();
    m_view.redrawPage();
    if (!done) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

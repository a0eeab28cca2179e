#pragma once

#include "elements/items/ExternalDrag.h"
#include "graphics/SpacePoint.h"

#include <QPointer>
#include <QString>

#include <memory>

class CalendarView;
class DisplayItem;
class DisplayItemController;
class ManagedObject;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

// Picture files dragged onto the page (from the picture browser or a file
// manager). What is dragged is the first local file whose content reads as
// a picture (by content, not by name); remote addresses are refused. Where
// it goes, by the drag's modifiers: Alt alone makes a new picture element
// at the drop point; otherwise the element under the pointer takes it (a
// grid on the part under the pointer); Meta alone over an empty part of the
// page puts it in the page's background; otherwise it becomes a new picture
// element there. The destination is highlighted while the drag is over it.
// A drop is one undo step named "DragActionName".
class PageDrops
{
public:
    PageDrops(CalendarView &view, DisplayItemController &items);
    ~PageDrops();

    // Each answers whether the drag is taken, and accepts or ignores the event.
    bool dragEntered(QDragMoveEvent &event);
    bool dragMoved(QDragMoveEvent &event);
    void dragLeft();
    bool dropped(QDropEvent &event);

    // The picture file a drag carries; empty for none.
    static QString dragObject(const QMimeData &data);

private:
    struct Destination
    {
        // A weak hold: the element may go while the drag is over it.
        std::weak_ptr<ManagedObject> item;
        bool background = false;
        bool operator==(const Destination &other) const;
        bool isNone() const { return !background && item.expired(); }
    };

    Destination destinationAt(const PagePoint &point, Qt::KeyboardModifiers modifiers) const;
    // The drag as the destinations take it, from the event's place and keys.
    ExternalDrag externalDrag(const QDropEvent &event) const;
    void enter(const Destination &destination, const ExternalDrag &drag);
    void update(const ExternalDrag &drag);
    void exit();
    void cleanUp();

    CalendarView &m_view;
    DisplayItemController &m_items;
    QString m_dragObject;
    Destination m_active;
};

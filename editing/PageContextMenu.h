#pragma once

#include "graphics/SpacePoint.h"

#include <memory>

class CalendarView;
class DisplayItemController;
class PageClipboard;
class QMenu;
class QWidget;

// The menu a right click (or the Menu key, or Shift+F10) asks for on the
// page, built for that request from one template of entries in groups:
// new elements, the element clipboard, Select All, the stacking order, a
// grid's event entries (GridContextMenu), locking and the zoom. Entries
// that do not apply to what lies under the point go, and with the last
// entry of a group its separator. Each entry carries its command's name as
// its data.
//
// Building the menu selects what was clicked: nothing on an empty spot, the
// element alone when it was not selected (a selection it belongs to stays);
// a grid may select the event under the point. These choices stay when the
// menu is dismissed. The element clipboard entries act without the single
// element handling them itself.
class PageContextMenu
{
public:
    PageContextMenu(CalendarView &view, DisplayItemController &items, PageClipboard &clipboard);

    std::unique_ptr<QMenu> menuForPoint(const PagePoint &point, QWidget *parent);
    // Where the last menu was asked for; the entries act there.
    PagePoint mousePoint() const { return m_mousePoint; }

private:
    CalendarView &m_view;
    DisplayItemController &m_items;
    PageClipboard &m_clipboard;
    PagePoint m_mousePoint;
};

#pragma once

#include "platform/notify/NotificationObserver.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>

#include <limits>
#include <optional>

class CalendarDocument;
class CalendarView;
class DisplayItem;

// The elements of a window's current page in stacking order (first =
// bottom) with the page's selection, and the commands on them: making an
// element by its type code (through ElementCreation, the one place elements
// are made), moving the selection in the stacking order, and telling which
// of those commands apply. Selecting is never an undo step. An element that
// asks to be selected (DisplayItemWantsSelectedNotification) becomes the
// selection when it stands on this document's calendar.
//
// A new note starts its title editing with its text selected; a new element
// sends the inspectors to its pane.
class DisplayItemController
{
public:
    enum class StackingMove {
        Forward,
        ToFront,
        Backward,
        ToBack,
    };

    enum class Selecting {
        Alone,
        AddedToSelection,
    };

    static constexpr QPointF NoPoint{std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::quiet_NaN()};

    DisplayItemController(CalendarDocument &document, CalendarView &view);

    QList<DisplayItem *> visibleDisplayItems() const;
    QList<DisplayItem *> visibleSelectedDisplayItems() const;
    void setSelectedObjects(const QList<DisplayItem *> &items);
    // After another page is shown: the selected elements it holds stay
    // selected, the others are selected no more.
    void keepSelectionOnPage();
    // One element of the page selected alone, or added to the selection
    // (which stays in page order); an element not on the page is not
    // selected.
    void selectItem(DisplayItem &item, Selecting how);
    bool hasSelection() const { return !visibleSelectedDisplayItems().isEmpty(); }
    // Whether the topmost selected element is the page's top element.
    bool selectionIsFrontmost() const;
    bool selectionIsBackmost() const;

    // By the codes of ElementType: 1-7 make elements, 100 a new event; any
    // other makes nothing. Answers the new element (the first of a pair of
    // mini calendars), or null.
    DisplayItem *addDisplayItemOfType(int code, QPointF centre = NoPoint);
    // "EventDisplay", "MonthGrid", "WeekGrid", "DayGrid" or "Note".
    DisplayItem *addDisplayItemWithEntityName(const QString &entity);

    // One named undo step. The scope is the setting
    // "MoveItemsForwardBackwardOnAllIntervalPages", Option (Alt) held
    // inverting it.
    void moveSelection(StackingMove move);
    bool canMoveSelection(StackingMove move) const;
    // The font and colour panels: what the first selected element shows
    // (nothing without a selection), and a change of every selected
    // element's as one undo step.
    std::optional<QFont> font() const;
    QColor color() const;
    void changeFont(const QFont &font);
    void changeColor(const QColor &color);

    // The arrow keys: the selected elements that are not locked move by
    // `delta` (page points), as one undo step.
    void offsetSelection(const QPointF &delta);

    // The toolbar's "Forward", "Front", "Backward" and "Back"; any other
    // item is enabled.
    bool validateToolbarItem(const QString &identifier) const;

private:
    void displayItemWantsSelected(const void *sender);

    CalendarDocument &m_document;
    CalendarView &m_view;
    NotificationObserver m_wantsSelected;
};

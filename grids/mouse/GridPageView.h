#pragma once

#include "elements/items/DragInfoTip.h"

#include "graphics/SpacePoint.h"

#include <QCursor>

#include <optional>

class Event;
class QObject;
class GridDragDriver;
class TitleEditorHost;

// What a grid asks of the page view that shows it while it handles the
// mouse: the view lives in a higher layer and implements this. Points are in
// page coordinates.
class GridPageView : public DragInfoTip
{
public:
    // The view's zoom, 1 at 100 %.
    virtual double zoom() const = 0;
    // Scrolls when `pagePoint` lies outside the visible part of the page;
    // answers whether it scrolled.
    virtual bool autoscroll(const PagePoint &pagePoint) = 0;
    // The pointer's shape while a grid drag runs; unsetCursor gives the
    // view's own back.
    virtual void setCursor(const QCursor &cursor) = 0;
    virtual void unsetCursor() = 0;
    // Whether the page view has the keyboard focus (selected events are
    // ringed in the focus colour then).
    virtual bool isCalendarViewFocused() const = 0;
    // Where in-place title editors are shown.
    virtual TitleEditorHost &titleEditorHost() = 0;
    // The view as a Qt object: work a grid puts off for the view until the
    // event loop comes round is dropped when the view goes first.
    virtual QObject &viewObject() = 0;
    // Runs the drags the grids start on a press; the view hands it the
    // pointer's moves and the release while one runs.
    virtual GridDragDriver &gridDragDriver() = 0;
    // Where the pointer is now, on the page: the periodic steps of a drag
    // follow it while the view scrolls under a pointer held still. Nothing
    // where the view cannot tell; the steps then stay at the last point.
    virtual std::optional<PagePoint> pointerLocation() const { return std::nullopt; }
};

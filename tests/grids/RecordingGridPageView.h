#pragma once

#include "elements/RecordingInfoTip.h"
#include "elements/items/TitleEditorHost.h"
#include "grids/mouse/GridDragDriver.h"
#include "grids/mouse/GridMouseEvent.h"
#include "grids/mouse/GridPageView.h"

#include <QElapsedTimer>
#include <QList>
#include <QStringList>

// Stands for the page view a grid handles the mouse in: the page at 1:1,
// keeping every read-out and autoscroll it is given, with a real
// drag driver that the test feeds the pointer's moves and the release.
class RecordingGridPageView : public GridPageView, private TitleEditorHost
{
public:
    RecordingGridPageView() { clock.start(); }

    const UnitsFormatter &unitsFormatter() const override { return m_units; }
    void setInfoString(const QString &text) override { shown << text; }
    double zoom() const override { return 1; }
    bool autoscroll(const QPointF &pagePoint) override
    {
        autoscrolls << Autoscroll{pagePoint, clock.elapsed()};
        return false;
    }
    void setCursor(const QCursor &cursor) override { cursors << cursor.shape(); }
    // Kept as the shape of no cursor at all.
    void unsetCursor() override { cursors << Qt::BlankCursor; }
    bool isCalendarViewFocused() const override { return true; }
    TitleEditorHost &titleEditorHost() override { return *this; }
    GridDragDriver &gridDragDriver() override { return driver; }

    // The pointer, with the button down, at page point `point`.
    void drag(const QPointF &point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        driver.mouseDragged(GridMouseEvent{point, modifiers, 1});
    }
    void release(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        driver.mouseUp(GridMouseEvent{QPointF(), modifiers, 1});
    }

    struct Autoscroll
    {
        QPointF point;
        qint64 atMilliseconds;
    };

    QStringList shown;
    QList<Autoscroll> autoscrolls;
    QList<Qt::CursorShape> cursors;
    QElapsedTimer clock;
    GridDragDriver driver{*this};

private:
    OVDateTokenTextView *titleFieldEditor(const TitleEditableObject &) override { return nullptr; }
    QRect viewRectFromPageRect(const QRectF &pageRect) const override { return pageRect.toAlignedRect(); }

    PointsFormatter m_units;
};

// A press of the button at page point `point`.
inline GridMouseEvent pressAt(const QPointF &point, int clickCount = 1,
                              Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::AltModifier)
{
    return GridMouseEvent{point, modifiers, clickCount};
}

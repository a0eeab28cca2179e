#pragma once

#include "support/RecordingInfoTip.h"
#include "support/WidgetTitleEditorHost.h"

#include "grids/mouse/GridDragDriver.h"
#include "grids/mouse/GridMouseEvent.h"
#include "grids/mouse/GridPageView.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

// Stands for the page view a grid handles the mouse in: the page at `zoom`,
// keeping every read-out, cursor and autoscroll it is given, with a real
// drag driver that the test feeds the pointer's moves and the release, a Qt
// object for the work a grid puts off for the view, and title editors in a
// real window made when first asked for.
class RecordingGridPageView : public GridPageView
{
public:
    const LengthFormatter &unitsFormatter() const override { return m_units; }
    void setInfoString(const QString &text) override { shown << text; }
    double zoom() const override { return zoomFactor; }
    bool autoscroll(const PagePoint &pagePoint) override
    {
        autoscrolls << Autoscroll{pagePoint};
        return false;
    }
    void setCursor(const QCursor &cursor) override { cursors << cursor.shape(); }
    // Kept as the shape of no cursor at all.
    void unsetCursor() override { cursors << Qt::BlankCursor; }
    bool isCalendarViewFocused() const override { return focused; }
    TitleEditorHost &titleEditorHost() override { return editors(); }
    QObject &viewObject() override { return m_object; }
    GridDragDriver &gridDragDriver() override { return driver; }

    WidgetTitleEditorHost &editors()
    {
        if (!m_editors)
            m_editors.emplace();
        return *m_editors;
    }

    // The pointer, with the button down, at `point`.
    void drag(const PagePoint &point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        driver.mouseDragged(GridMouseEvent{point, modifiers, 1});
    }
    void release(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        driver.mouseUp(GridMouseEvent{PagePoint(), modifiers, 1});
    }

    struct Autoscroll
    {
        PagePoint point;
    };

    double zoomFactor = 1;
    bool focused = true;
    QStringList shown;
    QList<Autoscroll> autoscrolls;
    QList<Qt::CursorShape> cursors;
    GridDragDriver driver{*this};

private:
    PointsFormatter m_units;
    QObject m_object;
    std::optional<WidgetTitleEditorHost> m_editors;
};

// A press of the button at `point`.
inline GridMouseEvent pressAt(const PagePoint &point, int clickCount = 1,
                              Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::AltModifier)
{
    return GridMouseEvent{point, modifiers, clickCount};
}

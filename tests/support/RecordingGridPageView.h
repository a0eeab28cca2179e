#pragma once

#include "support/RecordingInfoTip.h"
#include "support/WidgetTitleEditorHost.h"

#include "grids/mouse/GridPageView.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QStringList>

#include <optional>

// Stands for the page view while a grid handles the mouse: the page at 1:1,
// recording what the grid asks of it (scrolls, cursors, read-outs), a Qt
// object for the work a grid puts off for it, and title editors in a real
// window, made when first asked for.
class RecordingGridPageView : public GridPageView
{
public:
    double zoom() const override { return 1; }
    bool autoscroll(const QPointF &pagePoint) override
    {
        autoscrolls << pagePoint;
        return false;
    }
    void setCursor(const QCursor &cursor) override { cursors << cursor.shape(); }
    void unsetCursor() override { ++cursorsUnset; }
    bool isCalendarViewFocused() const override { return focused; }
    TitleEditorHost &titleEditorHost() override { return editors(); }
    QObject &viewObject() override { return m_object; }
    const UnitsFormatter &unitsFormatter() const override { return m_formatter; }
    void setInfoString(const QString &text) override { infoStrings << text; }

    WidgetTitleEditorHost &editors()
    {
        if (!m_editors)
            m_editors.emplace();
        return *m_editors;
    }

    bool focused = false;
    QList<QPointF> autoscrolls;
    QList<Qt::CursorShape> cursors;
    int cursorsUnset = 0;
    QStringList infoStrings;

private:
    QObject m_object;
    PointsFormatter m_formatter;
    std::optional<WidgetTitleEditorHost> m_editors;
};

#pragma once

#include "model/GridCellKind.h"
#include "platform/values/CalendarDate.h"

#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSet>

#include <array>

class DayLayout;
class DisplayStyle;
class Event;

// What a grid drew in its last pass: the dates, the events with the outlines
// drawn for them, the days whose events did not all fit, where each day
// layout's cell went and the display styles used per kind of cell. Hit
// tests, the event selection and the inspectors read it between passes; the
// drawing resets and refills it every pass.
//
// Events, layouts and styles are kept by identity only and never reached
// through this record: one deleted between passes leaves a key nothing
// matches until the next pass resets it.
class GridDisplayRecord
{
public:
    // Dates --------------------------------------------------------------------------
    void addDisplayedDate(const CalendarDate &date) { m_dates.insert(date); }
    void resetDisplayedDates() { m_dates.clear(); }
    bool isDisplayedDate(const CalendarDate &date) const { return m_dates.contains(date); }

    // Events: counted once per cell they are drawn in; each outline drawn is
    // kept with its event.
    void addDisplayedEvent(const Event *event);
    void addDisplayedEvent(const Event *event, const QPainterPath &outline);
    void resetDisplayedEvents();
    bool isEventShowing(const Event *event) const { return m_eventCounts.contains(event); }
    int displayedCount(const Event *event) const { return m_eventCounts.value(event); }
    // In the order they were first drawn.
    const QList<const Event *> &displayedEvents() const { return m_eventOrder; }
    QList<QPainterPath> displayedEventPaths(const Event *event) const { return m_eventPaths.value(event); }
    bool hasDisplayedEvents() const { return !m_eventOrder.isEmpty(); }

    // Days whose events did not all fit.
    void addDrawingOverflowedDate(const CalendarDate &date) { m_overflowed.insert(date); }
    void resetDrawingOverflowedDates() { m_overflowed.clear(); }
    bool didDrawingOverflowForDate(const CalendarDate &date) const { return m_overflowed.contains(date); }

    // Where each day layout's cell was drawn, in the element's own
    // coordinates. An empty rectangle removes the layout's entry.
    void setDisplayRect(const DayLayout *layout, const QRectF &rect);
    void removeDisplayRect(const DayLayout *layout) { m_layoutRects.remove(layout); }
    void resetDisplayedRectsForDayLayouts() { m_layoutRects.clear(); }
    std::optional<QRectF> displayRect(const DayLayout *layout) const;

    // The display styles used per kind of cell, counted.
    void addDisplayedStyle(GridCellKind kind, const DisplayStyle *style);
    void clearDisplayedStyles();
    const QHash<const DisplayStyle *, int> &displayedStyles(GridCellKind kind) const
    {
        return m_styles[size_t(kind)];
    }

    // The element moved by (dx, dy): the drawn outlines move with it, and the
    // cell rectangles too when asked (the selected days' outline follows
    // them).
    enum class CellRects {
        Keep,
        Move,
    };
    void offset(qreal dx, qreal dy, CellRects cellRects);

private:
    QSet<CalendarDate> m_dates;
    QHash<const Event *, int> m_eventCounts;
    QList<const Event *> m_eventOrder;
    QHash<const Event *, QList<QPainterPath>> m_eventPaths;
    QSet<CalendarDate> m_overflowed;
    QHash<const DayLayout *, QRectF> m_layoutRects;
    std::array<QHash<const DisplayStyle *, int>, AllGridCellKinds.size()> m_styles;
};

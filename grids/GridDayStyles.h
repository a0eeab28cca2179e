#pragma once

#include "model/GridCellKind.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class DayLayout;
class DisplayStyle;
class Grid;

// What changes a grid's per-day styles in bulk: a look applied to a set of
// days, days given back to their masters, and a master's change copied to
// the days that follow it (the ripple). Locked own styles are never touched;
// layouts themselves are never deleted here. Each bulk change announces
// "GridInspectedTargetDisplayStylesChanged" for the inspectors, once a turn.
class GridDayStyles
{
public:
    explicit GridDayStyles(Grid &grid) : m_grid(grid) {}
    GridDayStyles(const GridDayStyles &) = delete;
    GridDayStyles &operator=(const GridDayStyles &) = delete;

    // Each layout whose style is not locked reads `dictionary` into its own
    // style, made first when it has none. An empty dictionary does nothing.
    void applyDisplayStyleDict(const QVariantMap &dictionary, const QList<DayLayout *> &layouts);
    // Each layout's own style that is not locked is deleted: the master of
    // its kind draws the day again.
    void applyMasterDisplayStylesToDayLayouts(const QList<DayLayout *> &layouts);
    // The same for every layout, on every date, of the kinds that `part`
    // names (a whole-calendar EditedGridPart); any other part only
    // redraws.
    void applyMasterDisplayStyleToEntireCalendar(int part);

    // The master's new stored value, or its picture's, on every unlocked own
    // style of the master's kind (the pictures only of styles that have one).
    // Nothing for a style that is no master of the grid, nor while undo or
    // redo runs. The grid is drawn once, afterwards.
    void rippleMasterDisplayStyle(const DisplayStyle *master, const QVariant &value, const QString &key);
    void rippleMasterDisplayStyle(const DisplayStyle *master, const QVariantMap &calendarImageChange);
    // The grid ignores redraw requests meanwhile.
    bool isRippling() const { return m_rippling; }

    // "GridInspectedTargetDisplayStylesChanged", queued once a turn; also
    // when the grid's selected days change, whose styles the panels edit.
    void announceStylesChanged() const;

private:
    template<class Copy>
    void ripple(const DisplayStyle *master, Copy copy);

    Grid &m_grid;
    bool m_rippling = false;
};

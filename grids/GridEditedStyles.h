#pragma once

#include "grids/GridTemporaryStyles.h"
#include "grids/WhenMissing.h"
#include "model/GridCellKind.h"
#include "platform/values/CalendarDate.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class DayLayout;
class DisplayStyle;
class Grid;
class ManagedObject;

// The styles the grid inspector edits as if they were one: for each kind of
// cell of the current page, the cells' own styles with the kind's temporary
// style (GridTemporaryStyles) standing for every cell without one; among the
// selected days, their own styles with a temporary style for each kind of
// selected day without one.
//
// The first change of a temporary style is written into real styles, as one
// undo step named after the changed attribute: into each unlocked own style
// of the cells it stands for (the changed value only, or only the picture),
// and as a copy of the whole temporary style into each cell without one, so
// that further edits reach those styles directly. Locked styles are never
// changed; they are left out of the page's styles.
class GridEditedStyles
{
public:
    using StylesByDate = QMap<CalendarDate, DisplayStyle *>;

    explicit GridEditedStyles(Grid &grid) : m_grid(grid), m_temporary(grid) {}
    GridEditedStyles(const GridEditedStyles &) = delete;
    GridEditedStyles &operator=(const GridEditedStyles &) = delete;

    GridTemporaryStyles &temporaryStyles() { return m_temporary; }

    // The styles of the cells of `kind` on the current page, by the dates
    // their layouts are filed under; built (making the page's missing
    // layouts, without own styles) when there are none and `missing` says
    // so, and built again once one of its styles has gone (given back to the
    // master, undone) or its temporary style no longer stands for the page.
    // Nothing when not built, or without a scratch context.
    std::optional<StylesByDate> stylesByDate(GridCellKind kind, WhenMissing missing);
    // The styles already built while they still stand for the page; nothing
    // otherwise. Reading builds and drops nothing.
    std::optional<StylesByDate> currentStylesByDate(GridCellKind kind) const;
    // The style edited for the cell of `date`, from the styles already built.
    DisplayStyle *pageStyle(GridCellKind kind, const CalendarDate &date) const;
    // Builds the styles the current-page codes of `part` (EditedGridPart)
    // cover; nothing for other codes.
    void setUp(int part);
    // Dropped, to be built again on the next request.
    void clear();
    // The temporary styles no longer stand for anything.
    void clearTemporaryTargets() { m_temporary.unbindAll(); }
    // The inspector edits another part or other grids.
    void inspectedElementsChanged();

    // The selected days' styles to edit: their own styles, and for each kind
    // of selected day without one the kind's temporary style, which stands
    // for those days (the others are unbound). A selected layout of no set
    // is adopted by the set whose catalogue has its date.
    QSet<DisplayStyle *> stylesForSelection(const QSet<DayLayout *> &layouts);

    // `temporary`, standing for cells as type `type`, took a value for `key`
    // (an attribute's stored key, "calendarImage" for its picture, or empty
    // for its whole look): written as told above, after which `temporary`
    // stands for nothing, the inspectors are told and the grid redraws once.
    void temporaryStyleChanged(DisplayStyle &temporary, const QString &key, int type);

    // What the font and colour commands change for `part`: the selected
    // days' styles, or the masters of a whole-calendar part in the order
    // in-interval, out-of-interval, title, day names; nothing for a
    // current-page part.
    QList<DisplayStyle *> targetedStyles(int part) const;

private:
    using Entries = QMap<CalendarDate, std::weak_ptr<ManagedObject>>;

    std::optional<Entries> build(GridCellKind kind);
    bool isCurrent(GridCellKind kind, const Entries &entries) const;
    // A copy of the whole temporary style as the style-less layout's own.
    DisplayStyle *copyInto(DayLayout &layout, const DisplayStyle &temporary);
    void writeIntoPageCells(GridCellKind kind, DisplayStyle &temporary, const QString &key);
    void writeIntoSelectedCells(GridCellKind kind, DisplayStyle &temporary);
    void passTitleAndDayNameLooks(GridCellKind kind, const DisplayStyle &temporary, const QString &key);
    std::optional<GridCellKind> kindOfSelected(DayLayout &layout);
    bool isOfKind(const DayLayout &layout, GridCellKind kind);

    Grid &m_grid;
    GridTemporaryStyles m_temporary;
    std::array<std::optional<Entries>, AllGridCellKinds.size()> m_pageStyles;
};

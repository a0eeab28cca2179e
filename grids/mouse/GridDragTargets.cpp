/*
 * Collects the display styles that a drag has to change, as a set, so that a style shared by
 * several dates is changed once. The selection answers directly; otherwise the inspector's current
 * part is split into where (calendar or page) and which kinds of day.
 */
#include "grids/mouse/GridDragTargets.h"

#include "grids/Grid.h"
#include "grids/EditedGridPart.h"

QSet<DisplayStyle *> GridDragTargets::targetDisplayStylesForDrag(GridCellKind dayKind, Source source) const
{
    if (source == Source::Selection)
        return m_grid.selection().selectedDisplayStyles();
    const int part = EditedGridPart::current();
    const bool page = EditedGridPart::isPage(part);
    if (!page && !EditedGridPart::isCalendar(part))
        return {};
    // Page parts are counted from PageAllCells, so the subtraction puts them on the calendar
    // parts' scale and one comparison with AllDays serves both.
    const int cells = page ? part - EditedGridPart::PageAllCells : part;
    const QList<GridCellKind> kinds = cells <= EditedGridPart::AllDays
        ? QList<GridCellKind>{GridCellKind::InInterval, GridCellKind::OutOfInterval}
        : QList<GridCellKind>{dayKind};
    QSet<DisplayStyle *> styles;
    for (const GridCellKind kind : kinds) {
        if (!page) {
            styles.insert(m_grid.masterStyles().master(kind));
        } else if (const auto pageStyles = m_grid.inspectionStyles().stylesByDate(kind, WhenMissing::Create)) {
            for (DisplayStyle *style : *pageStyles)
                styles.insert(style);
        }
    }
    // A missing master or page style may have left a null in the set; callers get only real
    // styles.
    styles.remove(nullptr);
    return styles;
}

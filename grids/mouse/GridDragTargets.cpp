#include "grids/mouse/GridDragTargets.h"

#include "grids/Grid.h"
#include "grids/InspectedGridPart.h"

QSet<DisplayStyle *> GridDragTargets::targetDisplayStylesForDrag(GridCellKind dayKind, Source source) const
{
    if (source == Source::Selection)
        return m_grid.selection().selectedDisplayStyles();
    const int part = InspectedGridPart::current();
    const bool page = InspectedGridPart::isPage(part);
    if (!page && !InspectedGridPart::isCalendar(part))
        return {};
    const int cells = page ? part - InspectedGridPart::PageAllCells : part;
    const QList<GridCellKind> kinds = cells <= InspectedGridPart::AllDays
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
    styles.remove(nullptr);
    return styles;
}

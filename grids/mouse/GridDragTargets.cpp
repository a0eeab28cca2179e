#include "grids/mouse/GridDragTargets.h"

#include "grids/Grid.h"

QList<DisplayStyle *> GridDragTargets::targetDisplayStylesForDrag(GridCellKind dayKind, Source source) const
{
    if (source == Source::Selection) {
        const QSet<DisplayStyle *> &selected = m_grid.selection().selectedDisplayStyles();
        return QList<DisplayStyle *>(selected.begin(), selected.end());
    }
    DisplayStyle *master = m_grid.masterStyles().master(dayKind);
    return master ? QList<DisplayStyle *>{master} : QList<DisplayStyle *>{};
}

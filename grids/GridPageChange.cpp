#include "grids/GridPageChange.h"

#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridPageCells.h"
#include "model/DisplayStyle.h"
#include "platform/archive/Archive.h"
#include "platform/store/ManagedObjectContext.h"

#include <array>

namespace {

std::optional<QByteArray> archivedLook(const DisplayStyle *style)
{
    return style ? Archive::encode(style->dictionaryRepresentation()) : std::nullopt;
}

// The archived looks of a grid's masters, each made when first needed.
class MasterLooks
{
public:
    explicit MasterLooks(const Grid &grid) : m_grid(grid) {}

    const std::optional<QByteArray> &look(GridCellKind kind)
    {
        auto &slot = m_looks[size_t(kind)];
        if (!slot)
            slot.emplace(archivedLook(m_grid.masterStyles().master(kind)));
        return *slot;
    }

private:
    const Grid &m_grid;
    std::array<std::optional<std::optional<QByteArray>>, AllGridCellKinds.size()> m_looks;
};

// A layout without an own look, or with exactly its master's, adds nothing
// to the page; archives compare the looks since equal values archive to
// equal bytes.
bool addsNothing(const DayLayout &layout, GridCellKind kind, MasterLooks &masters)
{
    const DisplayStyle *own = layout.displayStyle();
    if (!own)
        return true;
    const std::optional<QByteArray> look = archivedLook(own);
    return look && look == masters.look(kind);
}

} // namespace

GridPageChange::Held::Held(ElementRedraw &redraw)
    : noRequests(redraw.suppressingNeedsDisplay())
    , noDrawing(redraw.suppressingDrawing())
{
}

void GridPageChange::prePageChange()
{
    m_held.emplace(m_grid.redraw());
    m_grid.clearAllSelections();
    ManagedObjectContext *context = m_grid.managedObjectContext();
    MasterLooks masters(m_grid);
    GridPageCells::forEach(m_grid, [&](GridCellKind kind, const CalendarDate &date) {
        DayLayout *layout = m_grid.dayLayouts().layoutsByDate(kind).value(date.beginningOfDay());
        if (!layout || !addsNothing(*layout, kind, masters))
            return;
        m_grid.dayLayouts().remove(kind, layout);
        context->deleteObject(layout);
    });
}

void GridPageChange::postPageChange()
{
    GridPageCells::forEach(m_grid, [this](GridCellKind kind, const CalendarDate &date) {
        m_grid.dayLayouts().layoutForDate(kind, date, WhenMissing::Create, WhenStyleless::LeaveStyleless);
    });
    m_held.reset();
    m_grid.needsDisplay();
}

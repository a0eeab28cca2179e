#include "grids/GridTemporaryStyles.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/DisplayStyle.h"
#include "model/OVManagedObjectContext.h"

namespace {

// Must be at least the number of kinds, or the codes of the two standings would overlap.
constexpr int SelectedCellsOffset = 4;

} // namespace

GridTemporaryStyles::~GridTemporaryStyles()
{
    deleteAll();
}

int GridTemporaryStyles::typeCode(Role role)
{
    // The kind with index 2 gives 2 + 1 = 3 for page cells and 3 + 4 = 7 for selected cells.
    return int(role.kind) + 1 + (role.standing == Standing::SelectedCells ? SelectedCellsOffset : 0);
}

std::optional<GridTemporaryStyles::Role> GridTemporaryStyles::roleOfType(int type)
{
    if (type < 1 || type > 2 * SelectedCellsOffset)
        return std::nullopt;
    const bool selected = type > SelectedCellsOffset;
    // Undoes typeCode: 7 is above 4, so 7 - 4 - 1 = 2, the index of the kind.
    const int kind = (selected ? type - SelectedCellsOffset : type) - 1;
    return Role{AllGridCellKinds[size_t(kind)], selected ? Standing::SelectedCells : Standing::PageCells};
}

DisplayStyle *GridTemporaryStyles::clone(const DisplayStyle &style, ManagedObjectContext *context)
{
    if (!context || style.isDeleted())
        return nullptr;
    auto *copy = context->insertNewObject<DisplayStyle>(DisplayStyleEntity);
    if (copy)
        copy->setFromDictionaryRepresentation(style.dictionaryRepresentation());
    return copy;
}

ManagedObjectContext *GridTemporaryStyles::scratchContext() const
{
    const auto *context = dynamic_cast<const OVManagedObjectContext *>(m_grid.managedObjectContext());
    return context ? context->tempItemContext() : nullptr;
}

DisplayStyle *GridTemporaryStyles::style(GridCellKind kind) const
{
    const auto live = m_styles[size_t(kind)].lock();
    // The cast relies on refreshed storing nothing but DisplayStyle clones in the slots.
    return live && !live->isDeleted() ? static_cast<DisplayStyle *>(live.get()) : nullptr;
}

DisplayStyle *GridTemporaryStyles::refreshed(GridCellKind kind)
{
    const DisplayStyle *master = m_grid.masterStyles().master(kind);
    if (!master)
        return nullptr;
    DisplayStyle *temporary = style(kind);
    if (!temporary) {
        temporary = clone(*master, scratchContext());
        if (temporary)
            m_styles[size_t(kind)] = temporary->weak_from_this();
        // A new clone already has the master's look; a failed one leaves the slot as it was.
        return temporary;
    }
    temporary->setFromDictionaryRepresentation(master->dictionaryRepresentation());
    // Reading a dictionary keeps a picture the master does not have.
    if (!master->calendarImage())
        if (ManagedObject *picture = temporary->calendarImage()) {
            // The link is cut before the picture is deleted, so the clone never refers to a
            // deleted object.
            temporary->setCalendarImage(nullptr);
            picture->managedObjectContext()->deleteObject(picture);
        }
    return temporary;
}

DisplayStyle *GridTemporaryStyles::bound(GridCellKind kind, Standing standing)
{
    DisplayStyle *temporary = refreshed(kind);
    if (temporary)
        temporary->setTempInspectionGrid(&m_grid, typeCode({kind, standing}));
    return temporary;
}

void GridTemporaryStyles::unbind(GridCellKind kind)
{
    if (DisplayStyle *temporary = style(kind))
        temporary->setTempInspectionGrid(nullptr, 0);
}

void GridTemporaryStyles::unbindAll()
{
    for (GridCellKind kind : AllGridCellKinds)
        unbind(kind);
}

void GridTemporaryStyles::deleteAll()
{
    for (auto &slot : m_styles) {
        // Deletes through the clone's own context, so the destructor need not ask the grid for
        // one. `live` holds the object until the call is over.
        if (const auto live = slot.lock(); live && !live->isDeleted())
            live->managedObjectContext()->deleteObject(live.get());
        slot.reset();
    }
}

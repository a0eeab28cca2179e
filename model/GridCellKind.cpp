#include "model/GridCellKind.h"

#include "platform/store/ManagedObject.h"

const RelationshipKey &masterStyleOwnerKey(GridCellKind kind)
{
    static const RelationshipKey keys[]{
        RelationshipKey(QStringLiteral("gridOwningMasterInIntervalStyle")),
        RelationshipKey(QStringLiteral("gridOwningMasterOutOfIntervalStyle")),
        RelationshipKey(QStringLiteral("gridOwningMasterTitleStyle")),
        RelationshipKey(QStringLiteral("gridOwningMasterDayNameStyle"))};
    return keys[size_t(kind)];
}

const RelationshipKey &dayLayoutOwnerKey(GridCellKind kind)
{
    static const RelationshipKey keys[]{
        RelationshipKey(QStringLiteral("gridOwningInIntervalDayLayouts")),
        RelationshipKey(QStringLiteral("gridOwningOutOfIntervalDayLayouts")),
        RelationshipKey(QStringLiteral("gridOwningTitleLayouts")), RelationshipKey(QStringLiteral("gridOwningDayNameLayouts"))};
    return keys[size_t(kind)];
}

void setExclusiveGridOwner(ManagedObject &object, const RelationshipKey &(*ownerKey)(GridCellKind), GridCellKind kind,
                           ManagedObject *owner)
{
    if (owner) {
        for (GridCellKind other : AllGridCellKinds)
            if (other != kind && object.objectForKey(ownerKey(other)))
                object.setObjectForKey(nullptr, ownerKey(other));
    }
    object.setObjectForKey(owner, ownerKey(kind));
}

#include "model/GridCellKind.h"

#include "platform/store/ManagedObject.h"

const QString &masterStyleOwnerKey(GridCellKind kind)
{
    static const std::array<QString, 4> keys{
        QStringLiteral("gridOwningMasterInIntervalStyle"), QStringLiteral("gridOwningMasterOutOfIntervalStyle"),
        QStringLiteral("gridOwningMasterTitleStyle"), QStringLiteral("gridOwningMasterDayNameStyle")};
    return keys[size_t(kind)];
}

const QString &dayLayoutOwnerKey(GridCellKind kind)
{
    static const std::array<QString, 4> keys{
        QStringLiteral("gridOwningInIntervalDayLayouts"), QStringLiteral("gridOwningOutOfIntervalDayLayouts"),
        QStringLiteral("gridOwningTitleLayouts"), QStringLiteral("gridOwningDayNameLayouts")};
    return keys[size_t(kind)];
}

void setExclusiveGridOwner(ManagedObject &object, const QString &(*ownerKey)(GridCellKind), GridCellKind kind,
                           ManagedObject *owner)
{
    if (owner) {
        for (GridCellKind other : AllGridCellKinds)
            if (other != kind && object.objectForKey(ownerKey(other)))
                object.setObjectForKey(nullptr, ownerKey(other));
    }
    object.setObjectForKey(owner, ownerKey(kind));
}

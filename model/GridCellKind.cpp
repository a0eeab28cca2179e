#include "model/GridCellKind.h"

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

#include "grids/GridMasterStyles.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/DisplayStyle.h"
#include "platform/store/ManagedObjectContext.h"

#include <array>

const QString &GridMasterStyles::masterKey(GridCellKind kind)
{
    static const std::array<QString, 4> keys{
        QStringLiteral("masterInIntervalDisplayStyle"), QStringLiteral("masterOutOfIntervalDisplayStyle"),
        QStringLiteral("masterTitleDisplayStyle"), QStringLiteral("masterDayNameDisplayStyle")};
    return keys[size_t(kind)];
}

DisplayStyle *GridMasterStyles::master(GridCellKind kind) const
{
    return dynamic_cast<DisplayStyle *>(m_grid.objectForKey(masterKey(kind)));
}

void GridMasterStyles::setMaster(GridCellKind kind, DisplayStyle *style)
{
    if (style)
        style->setGridOwningMaster(kind, &m_grid);
    else
        m_grid.setObjectForKey(nullptr, masterKey(kind));
}

std::optional<GridCellKind> GridMasterStyles::kindOf(const DisplayStyle *style) const
{
    for (GridCellKind kind : AllGridCellKinds)
        if (style && master(kind) == style)
            return kind;
    return std::nullopt;
}

DisplayStyle *GridMasterStyles::insertMaster(GridCellKind kind)
{
    auto *style = m_grid.managedObjectContext()->insertNewObject<DisplayStyle>(DisplayStyleEntity);
    if (style)
        setMaster(kind, style);
    return style;
}

void GridMasterStyles::insertMissing()
{
    for (GridCellKind kind : AllGridCellKinds) {
        if (master(kind) || !insertMaster(kind))
            continue;
        if (kind == GridCellKind::Title)
            matchTitleMasterToTitle();
    }
}

void GridMasterStyles::matchTitleMasterToTitle()
{
    DisplayStyle *style = master(GridCellKind::Title);
    if (!style)
        return;
    const auto noOwnUndo = style->suppressingCustomUndoReg();
    if (const std::optional<QFont> font = m_grid.tileDisplayStyleNeedsTitleFont(style))
        style->setTextFont(*font);
    if (const std::optional<QColor> color = m_grid.tileDisplayStyleNeedsTitleColor(style))
        style->setTextColor(*color);
}

void GridMasterStyles::readMaster(GridCellKind kind, const QVariantMap &dictionary)
{
    DisplayStyle *style = master(kind);
    if (!style)
        style = insertMaster(kind);
    if (style)
        style->setFromDictionaryRepresentation(dictionary);
}

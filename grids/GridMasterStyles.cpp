#include "grids/GridMasterStyles.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/DisplayStyle.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/text/TextConstants.h"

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
    const AttributedString title = m_grid.titleAttributedString();
    if (!style || title.isEmpty())
        return;
    const auto noOwnUndo = style->suppressingCustomUndoReg();
    if (const QVariant font = title.attributeAt(FontAttributeName, 0); font.metaType() == QMetaType::fromType<QFont>())
        style->setTextFont(font.value<QFont>());
    if (const QVariant color = title.attributeAt(ForegroundColorAttributeName, 0);
        color.metaType() == QMetaType::fromType<QColor>())
        style->setTextColor(color.value<QColor>());
}

void GridMasterStyles::readMaster(GridCellKind kind, const QVariantMap &dictionary)
{
    DisplayStyle *style = master(kind);
    if (!style)
        style = insertMaster(kind);
    if (style)
        style->setFromDictionaryRepresentation(dictionary);
}

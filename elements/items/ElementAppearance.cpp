#include "elements/items/ElementAppearance.h"

#include "elements/ElementsLogging.h"
#include "elements/items/DisplayItem.h"
#include "graphics/ColorAdditions.h"
#include "platform/archive/Archive.h"

namespace {

const QColor Grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);

} // namespace

QColor ElementAppearance::factoryFillColor()
{
    return brighterColorByAmount(Grey, 0.2);
}

QColor ElementAppearance::factoryFrameColor()
{
    return brighterColorByAmount(Grey, -0.1);
}

void ElementAppearance::applyFactory(DisplayItem &item, const std::function<void()> &kindLook)
{
    const NestingCounter::Scope noOwnUndo = item.suppressingCustomUndoReg();
    item.setFromDictionaryRepresentation(item.modelDefaultAppearanceDictionary());
    kindLook();
}

void ElementAppearance::setUp(DisplayItem &item, const QByteArray &savedLook)
{
    item.setFactoryAppearance();
    if (const std::optional<QVariantMap> look = unarchived(savedLook))
        item.setAppearanceFromDictionaryRepresentation(*look);
}

void ElementAppearance::restoreToDefault(DisplayItem &item, const QByteArray &savedLook)
{
    if (savedLook.isEmpty()) {
        item.setFactoryAppearance();
        return;
    }
    if (const std::optional<QVariantMap> look = unarchived(savedLook))
        item.setAppearanceFromDictionaryRepresentation(*look);
}

QByteArray ElementAppearance::archived(const QVariantMap &appearance)
{
    return Archive::encode(appearance).value_or(QByteArray());
}

std::optional<QVariantMap> ElementAppearance::unarchived(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    const std::optional<QVariant> decoded = Archive::decode(data);
    if (!decoded || decoded->typeId() != QMetaType::QVariantMap) {
        qCWarning(elementsLog, "DisplayItem: a saved default look that is no archived dictionary ignored");
        return std::nullopt;
    }
    return decoded->toMap();
}

#include "elements/items/ElementAppearance.h"

#include "elements/items/DisplayItem.h"
#include "graphics/ColorAdditions.h"
#include "model/ArchivedAppearance.h"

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
    if (const std::optional<QVariantMap> look = appearanceFromData(savedLook, "DisplayItem"))
        item.setAppearanceFromDictionaryRepresentation(*look);
}

void ElementAppearance::restoreToDefault(DisplayItem &item, const QByteArray &savedLook)
{
    if (savedLook.isEmpty()) {
        item.setFactoryAppearance();
        return;
    }
    if (const std::optional<QVariantMap> look = appearanceFromData(savedLook, "DisplayItem"))
        item.setAppearanceFromDictionaryRepresentation(*look);
}


#include "elements/items/ElementAppearance.h"

#include "elements/items/DisplayItem.h"
#include "model/ArchivedAppearance.h"
#include "platform/store/ManagedObjectContext.h"

void ElementAppearance::applyFactory(DisplayItem &item, const std::function<void()> &kindLook)
{
    const NestingCounter::Scope noOwnUndo = item.suppressingCustomUndoReg();
    item.setFromDictionaryRepresentation(item.modelDefaultAppearanceDictionary());
    kindLook();
}

void ElementAppearance::setUp(DisplayItem &item, const QByteArray &savedLook)
{
    const NestingCounter::Scope noOwnUndo = item.suppressingCustomUndoReg();
    item.setFactoryAppearance();
    if (const std::optional<QVariantMap> look = appearanceFromData(savedLook, "DisplayItem"))
        item.setAppearanceFromDictionaryRepresentation(*look);
}

void ElementAppearance::restoreToDefault(DisplayItem &item, const QByteArray &savedLook)
{
    // One step of the store's own, folded apart from what came before.
    ManagedObjectContext *context = item.managedObjectContext();
    context->processPendingChanges();
    {
        const NestingCounter::Scope noOwnUndo = item.suppressingCustomUndoReg();
        if (savedLook.isEmpty())
            item.setFactoryAppearance();
        else if (const std::optional<QVariantMap> look = appearanceFromData(savedLook, "DisplayItem"))
            item.setAppearanceFromDictionaryRepresentation(*look);
    }
    context->processPendingChanges();
}

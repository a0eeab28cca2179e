#pragma once

#include <QString>
#include <QStringList>

class KWToolbar;
class KWToolbarItem;

// Whether an item is made for the toolbar itself or only to be shown apart
// from it.
enum class ToolbarItemUse {
    InsertedIntoToolbar,
    ShownApart,
};

// The window owner's say in a KWToolbar built from a description. Every hook
// has a default that leaves things as the description has them.
class KWToolbarDelegate
{
public:
    virtual ~KWToolbarDelegate() = default;

    // The lists, pseudo-identifiers already replaced, may be changed in place.
    virtual void adjustToolbarAllowedItemIdentifiers(QStringList &identifiers, KWToolbar &toolbar) {}
    virtual void adjustToolbarDefaultItemIdentifiers(QStringList &identifiers, KWToolbar &toolbar) {}
    virtual void adjustToolbarSelectableItemIdentifiers(QStringList &identifiers, KWToolbar &toolbar) {}

    // A ready item (the toolbar takes it over) or null for a plain one; clear
    // `finishSetup` to keep the description's settings off the item.
    virtual KWToolbarItem *toolbarItemForItemIdentifierFinishSetup(KWToolbar &toolbar, const QString &identifier,
                                                                   ToolbarItemUse use, bool *finishSetup)
    {
        return nullptr;
    }

    // Last touches on every item the toolbar makes.
    virtual void finishSettingUpToolbarItem(KWToolbarItem &item, KWToolbar &toolbar, ToolbarItemUse use) {}

    // The item is about to appear in the toolbar.
    virtual void willAddToolbarItem(KWToolbarItem &item, KWToolbar &toolbar) {}
};

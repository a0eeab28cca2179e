#pragma once

#include "widgets/toolbar/KWToolbarDelegate.h"
#include "widgets/toolbar/ToolbarDescription.h"

#include <QPointer>
#include <QStringList>
#include <QToolBar>
#include <QVariantMap>

#include <memory>
#include <optional>

class KWToolbarItem;
class QActionGroup;

// A window toolbar whose identifier, flags, item lists and item settings come
// from a description file (see ToolbarDescription) rather than from code.
// Item texts come from the string table named after the toolbar identifier,
// under "<item identifier>_<label|paletteLabel|toolTip>", the property word
// itself when missing. The owner of the window adjusts lists and finishes
// items as the toolbar's KWToolbarDelegate.
//
// - The items of the default list are made and inserted the first time the
//   toolbar is shown or its items are asked for; the delegate must be set
//   before that.
// - The allowed and default lists are built once and kept; the delegate's
//   adjust hook sees the kept list on every request, so its changes stay.
//   The selectable list is built anew on each request.
// - Only allowed identifiers get items. The delegate may supply an item;
//   else a standard item (separator, spaces, colours, fonts, customise,
//   print) or a plain one is made, and the description's settings are
//   applied unless the delegate declined them.
// - An item's action goes to the item's target, else to the toolbar's action
//   target (the window's stand-in for the responder chain); see SendAction.
// - Items of the selectable list are checkable, one at a time.
class KWToolbar : public QToolBar
{
    Q_OBJECT

public:
    // The toolbar described by the file at `path`, or null (the reason logged)
    // when the file cannot be read or names no toolbar identifier.
    static std::unique_ptr<KWToolbar> initWithWithFile(const QString &path, QWidget *parent = nullptr);

    explicit KWToolbar(ToolbarDescription description, QWidget *parent = nullptr);
    ~KWToolbar() override;

    QString identifier() const { return m_description.identifier; }
    const QVariantMap &toolbarDict() const { return m_description.dictionary; }

    // Not owned; the delegate must outlive the toolbar or be cleared.
    KWToolbarDelegate *toolbarDelegate() const { return m_toolbarDelegate; }
    void setToolbarDelegate(KWToolbarDelegate *delegate) { m_toolbarDelegate = delegate; }

    QObject *actionTarget() const { return m_actionTarget; }
    void setActionTarget(QObject *target) { m_actionTarget = target; }

    bool allowsUserCustomization() const { return m_allowsUserCustomization; }
    void setAllowsUserCustomization(bool allows) { m_allowsUserCustomization = allows; }
    bool showsBaselineSeparator() const { return m_showsBaselineSeparator; }
    void setShowsBaselineSeparator(bool shows);
    bool autosavesConfiguration() const { return m_autosavesConfiguration; }
    void setAutosavesConfiguration(bool autosaves) { m_autosavesConfiguration = autosaves; }

    // Each pseudo-identifier replaced in place by the toolbar's own identifier.
    static void fixBuiltInIdentifiersInArray(QStringList &identifiers);

    // The item dictionary the file gives for the identifier; empty when none.
    QVariantMap itemDictionaryForItemIdentifier(const QString &identifier) const;
    QString itemStringProperty(const QString &property, const QString &identifier) const;

    QStringList toolbarAllowedItemIdentifiers();
    QStringList toolbarDefaultItemIdentifiers();
    QStringList toolbarSelectableItemIdentifiers();

    // A new item for the identifier (a child of the toolbar), or null when the
    // identifier is not allowed.
    KWToolbarItem *toolbarItemForItemIdentifier(const QString &identifier, ToolbarItemUse use);
    // Tells the delegate that `item` is about to appear in the toolbar.
    void toolbarWillAddItem(KWToolbarItem &item);

    // The items in the toolbar, in order.
    QList<KWToolbarItem *> items();
    KWToolbarItem *itemWithIdentifier(const QString &identifier);

    QString selectedItemIdentifier() const;
    // Checks the selectable item of that identifier; any other leaves the
    // selection as it is.
    void setSelectedItemIdentifier(const QString &identifier);

    // Enables each auto-validating item whose action some target takes and,
    // when the target validates items, that it allows. The toolbar does this
    // when shown and after each action; the window does it when its state
    // changes.
    void validateVisibleItems();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    using AdjustIdentifiers = void (KWToolbarDelegate::*)(QStringList &, KWToolbar &);
    QStringList keptIdentifierList(std::optional<QStringList> &kept, const QStringList &described,
                                   AdjustIdentifiers adjust);
    void ensureItemsInserted();
    void applyDescription(KWToolbarItem &item, const ToolbarItemDescription &description) const;
    void sendItemAction(KWToolbarItem *item);
    QObject *targetOf(const KWToolbarItem &item) const;

    ToolbarDescription m_description;
    KWToolbarDelegate *m_toolbarDelegate = nullptr;
    QPointer<QObject> m_actionTarget;
    std::optional<QStringList> m_allowedItemIdentifiers;
    std::optional<QStringList> m_defaultItemIdentifiers;
    QActionGroup *m_selectableItems;
    bool m_itemsInserted = false;
    bool m_allowsUserCustomization = false;
    bool m_showsBaselineSeparator = true;
    bool m_autosavesConfiguration = false;
};

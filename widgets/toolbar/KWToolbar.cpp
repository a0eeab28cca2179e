/*
 * Builds a toolbar from a description and sends its items' actions to their targets. No item
 * exists until the first show or the first request for the items; then the default identifiers are
 * turned into items once, so a delegate takes part only if it is set by then. The delegate may
 * adjust the identifier lists, supply items and finish each one after the description has been
 * applied. A click goes through the toolbar's action signal to the item's target, or else the
 * toolbar's, and afterwards the items' enabled states are worked out again.
 */
#include "widgets/toolbar/KWToolbar.h"

#include "platform/strings/LocalizedString.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/WidgetsLogging.h"
#include "widgets/images/NamedImages.h"
#include "widgets/toolbar/KWToolbarItem.h"
#include "widgets/toolbar/KWToolbarItemValidation.h"
#include "widgets/toolbar/SendAction.h"
#include "widgets/toolbar/StandardToolbarItems.h"

#include <QActionGroup>
#include <QPainter>

namespace {

// A regular toolbar's pictures.
constexpr int RegularIconSize = 32;

} // namespace

// Answers nullptr when no description can be had from the path, so the result needs a check before
// use.
std::unique_ptr<KWToolbar> KWToolbar::initWithWithFile(const QString &path, QWidget *parent)
{
    std::optional<ToolbarDescription> description = ToolbarDescription::fromFile(path);
    if (!description)
        return nullptr;
    return std::make_unique<KWToolbar>(std::move(*description), parent);
}

KWToolbar::KWToolbar(ToolbarDescription description, QWidget *parent)
    : QToolBar(parent)
    , m_description(std::move(description))
    , m_selectableItems(new QActionGroup(this))
{
    setObjectName(m_description.identifier);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(RegularIconSize, RegularIconSize));
    m_selectableItems->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // These settings are optional in the description; one left out keeps the toolbar's present
    // value instead of being forced to false.
    if (m_description.allowsUserCustomization)
        setAllowsUserCustomization(*m_description.allowsUserCustomization);
    if (m_description.showsBaselineSeparator)
        setShowsBaselineSeparator(*m_description.showsBaselineSeparator);
    if (m_description.autosavesConfiguration)
        setAutosavesConfiguration(*m_description.autosavesConfiguration);
    // The signal comes for plain actions too; the cast turns those into null, which sendItemAction
    // ignores.
    connect(this, &QToolBar::actionTriggered, this, [this](QAction *action) {
        sendItemAction(qobject_cast<KWToolbarItem *>(action));
    });
}

KWToolbar::~KWToolbar() = default;

void KWToolbar::setShowsBaselineSeparator(bool shows)
{
    m_showsBaselineSeparator = shows;
    update();
}

void KWToolbar::fixBuiltInIdentifiersInArray(QStringList &identifiers)
{
    for (QString &entry : identifiers) {
        // The search goes on after a match, so a replaced entry is still compared with the
        // remaining pairs.
        for (const auto &[pseudoIdentifier, identifier] : builtInIdentifierReplacements()) {
            if (entry == pseudoIdentifier)
                entry = identifier;
        }
    }
}

// An unknown identifier, or a description without an items entry, gives an empty map rather than
// an error.
QVariantMap KWToolbar::itemDictionaryForItemIdentifier(const QString &identifier) const
{
    return m_description.dictionary.value(ItemsKey).toMap().value(identifier).toMap();
}

// Looks up the identifier and property joined by an underscore: "Print" and "Label" give
// "Print_Label". If the lookup hands back that key unchanged, the bare property name, here
// "Label", is used as the text.
QString KWToolbar::itemStringProperty(const QString &property, const QString &identifier) const
{
    const QString key = QStringLiteral("%1_%2").arg(identifier, property);
    const QString text = localizedString(key, m_description.identifier);
    return text == key ? property : text;
}

QStringList KWToolbar::toolbarAllowedItemIdentifiers()
{
    return keptIdentifierList(m_allowedItemIdentifiers, m_description.allowedItemIdentifiers,
                              &KWToolbarDelegate::adjustToolbarAllowedItemIdentifiers);
}

QStringList KWToolbar::toolbarDefaultItemIdentifiers()
{
    return keptIdentifierList(m_defaultItemIdentifiers, m_description.defaultItemIdentifiers,
                              &KWToolbarDelegate::adjustToolbarDefaultItemIdentifiers);
}

// Fills the kept list from the description once, but lets the delegate adjust that same list on
// every call. Adjustments therefore build on earlier ones and must bear repeating: a delegate that
// appends without checking adds another copy each time, and the allowed list is asked for once per
// item created.
QStringList KWToolbar::keptIdentifierList(std::optional<QStringList> &kept, const QStringList &described,
                                          AdjustIdentifiers adjust)
{
    if (!kept) {
        kept = described;
        fixBuiltInIdentifiersInArray(*kept);
    }
    if (m_toolbarDelegate)
        (m_toolbarDelegate->*adjust)(*kept, *this);
    return *kept;
}

QStringList KWToolbar::toolbarSelectableItemIdentifiers()
{
    // Unlike the allowed and default lists, this one starts afresh from the description on each
    // call, so earlier adjustments do not carry over.
    QStringList identifiers = m_description.selectableItemIdentifiers;
    fixBuiltInIdentifiersInArray(identifiers);
    if (m_toolbarDelegate)
        m_toolbarDelegate->adjustToolbarSelectableItemIdentifiers(identifiers, *this);
    return identifiers;
}

// Answers nullptr only for an identifier that is not allowed. It does not put the item in the
// toolbar; ensureItemsInserted does that.
KWToolbarItem *KWToolbar::toolbarItemForItemIdentifier(const QString &identifier, ToolbarItemUse use)
{
    if (!toolbarAllowedItemIdentifiers().contains(identifier))
        return nullptr;
    bool finishSetup = true;
    KWToolbarItem *item = nullptr;
    if (m_toolbarDelegate)
        item = m_toolbarDelegate->toolbarItemForItemIdentifierFinishSetup(*this, identifier, use, &finishSetup);
    // The delegate's item wins, then a standard one, then a plain one, so the item is never null
    // below. Each has the toolbar as its parent, which deletes it.
    if (item)
        item->setParent(this);
    else if (!(item = makeStandardToolbarItem(identifier, this)))
        item = new KWToolbarItem(identifier, this);

    const auto description = m_description.items.constFind(identifier);
    // The delegate can clear finishSetup to keep the description from overwriting an item it has
    // set up itself.
    if (finishSetup && description != m_description.items.cend()) {
        item->setLabel(itemStringProperty(LabelItemProperty, identifier));
        item->setPaletteLabel(itemStringProperty(PaletteLabelItemProperty, identifier));
        item->setToolTip(itemStringProperty(ToolTipItemProperty, identifier));
        applyDescription(*item, *description);
    }
    // Comes last so that the delegate can override what the description set.
    if (m_toolbarDelegate)
        m_toolbarDelegate->finishSettingUpToolbarItem(*item, *this, use);
    return item;
}

void KWToolbar::applyDescription(KWToolbarItem &item, const ToolbarItemDescription &description) const
{
    if (description.tag)
        item.setTag(*description.tag);
    if (description.enabled)
        item.setEnabled(*description.enabled);
    if (description.minSize)
        item.setMinSize(*description.minSize);
    if (description.maxSize)
        item.setMaxSize(*description.maxSize);
    if (description.autoValidates)
        item.setAutovalidates(*description.autoValidates);
    if (description.visibilityPriority)
        item.setVisibilityPriority(*description.visibilityPriority);
    if (description.imageName) {
        const QImage image = NamedImages::image(*description.imageName);
        // A missing picture is only logged; the null image is still set and the rest of the
        // description still applies.
        if (image.isNull())
            qCWarning(widgetsLog).noquote() << QStringLiteral("KWToolbar: toolbar %1 has no picture \"%2\" for item \"%3\"")
                                                   .arg(identifier(), *description.imageName, item.itemIdentifier());
        item.setImage(image);
    }
    if (description.action)
        item.setActionName(*description.action);
}

void KWToolbar::toolbarWillAddItem(KWToolbarItem &item)
{
    if (m_toolbarDelegate)
        m_toolbarDelegate->willAddToolbarItem(item, *this);
}

QList<KWToolbarItem *> KWToolbar::items()
{
    // Makes the answer complete even before the toolbar has been shown.
    ensureItemsInserted();
    QList<KWToolbarItem *> items;
    for (QAction *action : actions()) {
        if (auto *item = qobject_cast<KWToolbarItem *>(action))
            items.append(item);
    }
    return items;
}

KWToolbarItem *KWToolbar::itemWithIdentifier(const QString &identifier)
{
    for (KWToolbarItem *item : items()) {
        if (item->itemIdentifier() == identifier)
            return item;
    }
    return nullptr;
}

// Does not insert the items, so before they exist, or with none checked, the answer is a null
// string.
QString KWToolbar::selectedItemIdentifier() const
{
    const auto *item = qobject_cast<KWToolbarItem *>(m_selectableItems->checkedAction());
    return item ? item->itemIdentifier() : QString();
}

void KWToolbar::setSelectedItemIdentifier(const QString &identifier)
{
    KWToolbarItem *item = itemWithIdentifier(identifier);
    // An unknown or non-selectable identifier leaves the selection as it was. Checking the item
    // unchecks the previous one through the exclusive group, but does not trigger it, so no action
    // is sent.
    if (item && item->actionGroup() == m_selectableItems)
        item->setChecked(true);
}

void KWToolbar::ensureItemsInserted()
{
    if (m_itemsInserted)
        return;
    // Set before the loop because the delegate is called during it and may ask for the items; that
    // call then sees those added so far instead of starting a second insertion.
    m_itemsInserted = true;
    const QStringList selectable = toolbarSelectableItemIdentifiers();
    for (const QString &identifier : toolbarDefaultItemIdentifiers()) {
        KWToolbarItem *item = toolbarItemForItemIdentifier(identifier, ToolbarItemUse::InsertedIntoToolbar);
        if (!item)
            continue;
        if (selectable.contains(identifier)) {
            item->setCheckable(true);
            m_selectableItems->addAction(item);
        }
        toolbarWillAddItem(*item);
        addAction(item);
    }
}

void KWToolbar::validateVisibleItems()
{
    for (KWToolbarItem *item : items()) {
        // Items without autovalidation, without an action or with their own view keep the enabled
        // state they have.
        if (!item->autovalidates() || item->actionName().isEmpty() || item->view())
            continue;
        QObject *target = targetOf(*item);
        // Null when the target does not implement the validation interface; responding to the
        // action is then enough to enable the item.
        const auto *validation = dynamic_cast<const KWToolbarItemValidation *>(target);
        item->setEnabled(respondsToAction(target, item->actionName())
                         && (!validation || validation->validateToolbarItem(*item)));
    }
}

// Validation and sending both choose the target here, so an item is enabled according to the
// object that will receive its action.
QObject *KWToolbar::targetOf(const KWToolbarItem &item) const
{
    return item.target() ? item.target() : m_actionTarget.data();
}

void KWToolbar::sendItemAction(KWToolbarItem *item)
{
    if (!item || item->actionName().isEmpty())
        return;
    if (!sendAction(targetOf(*item), item->actionName(), item))
        qCWarning(widgetsLog).noquote() << QStringLiteral("KWToolbar: no target takes \"%1\" of item \"%2\"")
                                               .arg(item->actionName(), item->itemIdentifier());
    // The action may have changed what the targets allow, so states are refreshed at once, even
    // when no target took it.
    validateVisibleItems();
}

void KWToolbar::showEvent(QShowEvent *event)
{
    ensureItemsInserted();
    validateVisibleItems();
    QToolBar::showEvent(event);
}

void KWToolbar::paintEvent(QPaintEvent *event)
{
    // The base class paints first so that the line stays on top. It lies in the last pixel row: y
    // is 39 for a height of 40.
    QToolBar::paintEvent(event);
    if (!m_showsBaselineSeparator)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

#include "document/LayoutDictionaryCheck.h"

#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "elements/items/ItemConstants.h"
#include "grids/GridConstants.h"
#include "grids/GridDayLayoutSets.h"
#include "grids/GridMasterStyles.h"
#include "model/AttributeTable.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "model/CopyKeyValue.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/values/VariantKinds.h"

#include <QSet>

namespace {

bool isMap(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

// The first key of `dictionary` that `allowed` lacks; empty when none.
QString firstUnknownKey(const QVariantMap &dictionary, const QStringList &allowed)
{
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (!allowed.contains(it.key()))
            return it.key();
    }
    return {};
}

// The keys the grids add to an element's relationships.
QStringList elementRelationshipKeys()
{
    QStringList keys{BackgroundImageKey, DaysKey, CalendarDimensionsKey, IntervalDimensionsKey};
    for (GridCellKind kind : AllGridCellKinds)
        keys << GridDayLayoutSets::layoutsKey(kind) << GridMasterStyles::masterKey(kind);
    return keys;
}

} // namespace

QString LayoutDictionaryCheck::problem(const QVariantMap &dictionary, const ManagedObjectContext &context)
{
    const QString unknown = firstUnknownKey(dictionary, {EntityNameKey, CreatorVersionKey, InternalKey,
                                                         EventAppearancesKey, RelationshipsKey, PrintInfoDataKey});
    if (!unknown.isEmpty())
        return QStringLiteral("it has an unknown key \"%1\"").arg(unknown);
    if (dictionary.value(EntityNameKey) != QVariant(CalendarLayoutEntity))
        return QStringLiteral("it names no page layout");
    const QVariant version = dictionary.value(CreatorVersionKey);
    if (version.isValid() && (version.typeId() != QMetaType::QString || version.toString().size() > MaxTitleLength))
        return QStringLiteral("its \"%1\" is no version").arg(CreatorVersionKey);
    // Unlike a value of "internal", a page set-up given here is compared
    // with the layout's, so "no value" is no answer either.
    if (QVariant printInfo = dictionary.value(PrintInfoDataKey); dictionary.contains(PrintInfoDataKey)
        && (isNullVariant(printInfo) || !acceptCopyValue(CopyKeyKind::PrintInfoData, printInfo)))
        return QStringLiteral("its \"%1\" is no page set-up").arg(PrintInfoDataKey);
    for (const QString &key : {InternalKey, EventAppearancesKey, RelationshipsKey}) {
        if (dictionary.contains(key) && !isMap(dictionary.value(key)))
            return QStringLiteral("its \"%1\" is no dictionary").arg(key);
    }
    if (QString problem = internalProblem(dictionary.value(InternalKey).toMap()); !problem.isEmpty())
        return problem;
    const QVariantMap appearances = dictionary.value(EventAppearancesKey).toMap();
    if (const QString key = firstUnknownKey(appearances, {TimedEventAppearanceDataKey, AllDayEventAppearanceDataKey});
        !key.isEmpty())
        return QStringLiteral("its event looks have an unknown key \"%1\"").arg(key);
    for (const QVariant &look : appearances) {
        if (look.typeId() != QMetaType::QByteArray)
            return QStringLiteral("an event look is no data");
    }
    return relationshipsProblem(dictionary.value(RelationshipsKey).toMap(), context);
}

QString LayoutDictionaryCheck::internalProblem(const QVariantMap &internal)
{
    const CalendarLayout::Attributes &keys = CalendarLayout::keys();
    if (const QString key = firstUnknownKey(internal, keys.copyKeys()); !key.isEmpty())
        return QStringLiteral("the layout has an unknown key \"%1\"").arg(key);
    if (const QString key = keys.firstUnfitKey(internal, AttributeUse::Copied); !key.isEmpty())
        return QStringLiteral("the layout's \"%1\" is of the wrong kind").arg(key);
    const auto within = [&internal](const QString &key, double least, double most) {
        const QVariant value = internal.value(key);
        return !value.isValid() || (value.toDouble() >= least && value.toDouble() <= most);
    };
    if (!within(keys.width.name(), 1, MaxPageExtent) || !within(keys.height.name(), 1, MaxPageExtent))
        return QStringLiteral("the layout's page size is out of range");
    for (const auto *margin : {&keys.leftMargin, &keys.rightMargin, &keys.topMargin, &keys.bottomMargin}) {
        if (!within(margin->name(), 0, MaxPageExtent))
            return QStringLiteral("the layout's \"%1\" is out of range").arg(margin->name());
    }
    if (!within(keys.layoutInterval.name(), CalendarLayout::Monthly, CalendarLayout::Daily)
        || !within(keys.backgroundColorMode.name(), 0, 2) || !within(keys.printStride.name(), 1, 1000))
        return QStringLiteral("the layout's interval, fill or print stride is out of range");
    if (internal.value(keys.title.name()).toString().size() > MaxTitleLength)
        return QStringLiteral("the layout's title is too long");
    return {};
}

QString LayoutDictionaryCheck::relationshipsProblem(const QVariantMap &relationships, const ManagedObjectContext &context)
{
    if (const QString key = firstUnknownKey(relationships, {DisplayItemsKey, BackgroundImageKey}); !key.isEmpty())
        return QStringLiteral("its relationships have an unknown key \"%1\"").arg(key);
    if (relationships.contains(BackgroundImageKey)) {
        const QVariant picture = relationships.value(BackgroundImageKey);
        if (!isMap(picture))
            return QStringLiteral("its background picture is no dictionary");
        const QVariant internal = picture.toMap().value(InternalKey);
        if (internal.isValid()
            && (!isMap(internal) || !CalendarImage::keys().firstUnfitKey(internal.toMap(), AttributeUse::Copied).isEmpty()))
            return QStringLiteral("its background picture's values are of the wrong kind");
    }
    const QVariant elements = relationships.value(DisplayItemsKey);
    if (!elements.isValid())
        return {};
    if (elements.typeId() != QMetaType::QVariantList)
        return QStringLiteral("its elements are no list");
    const QVariantList list = elements.toList();
    if (list.size() > MaxElements)
        return QStringLiteral("it has more than %1 elements").arg(MaxElements);
    for (const QVariant &element : list) {
        if (const QString problem = elementProblem(element, context); !problem.isEmpty())
            return problem;
    }
    return {};
}

QString LayoutDictionaryCheck::elementProblem(const QVariant &element, const ManagedObjectContext &context)
{
    if (!isMap(element))
        return QStringLiteral("an element is no dictionary");
    const QVariantMap form = element.toMap();
    const QString name = form.value(EntityNameKey).toString();
    const EntityDescription *entity = context.model().entity(name);
    if (form.value(EntityNameKey).typeId() != QMetaType::QString || !entity || name == EventDisplayEntity
        || !entity->isKindOfEntity(context.model().entity(DisplayItemEntity)))
        return QStringLiteral("an element names no page element (\"%1\")").arg(name);
    if (const QString key = firstUnknownKey(form, {EntityNameKey, InternalKey, RelationshipsKey, ShowOnAllPagesKey,
                                                   LockedStateKey});
        !key.isEmpty())
        return QStringLiteral("an element has an unknown key \"%1\"").arg(key);
    for (const QString &key : {ShowOnAllPagesKey, LockedStateKey}) {
        if (form.contains(key) && form.value(key).typeId() != QMetaType::Bool)
            return QStringLiteral("an element's \"%1\" is no yes or no").arg(key);
    }
    for (const QString &key : {InternalKey, RelationshipsKey}) {
        if (form.contains(key) && !isMap(form.value(key)))
            return QStringLiteral("an element's \"%1\" is no dictionary").arg(key);
    }
    const AttributeTable &table = AttributeTable::forEntity(entity);
    const QVariantMap internal = form.value(InternalKey).toMap();
    if (const QString key = firstUnknownKey(internal, table.copyKeys()); !key.isEmpty())
        return QStringLiteral("an element has an unknown value \"%1\"").arg(key);
    if (const QString key = table.firstUnfitKey(internal, AttributeUse::Copied); !key.isEmpty())
        return QStringLiteral("an element's \"%1\" is of the wrong kind").arg(key);
    static const QStringList relationshipKeys = elementRelationshipKeys();
    if (const QString key = firstUnknownKey(form.value(RelationshipsKey).toMap(), relationshipKeys); !key.isEmpty())
        return QStringLiteral("an element has an unknown relationship \"%1\"").arg(key);
    return {};
}

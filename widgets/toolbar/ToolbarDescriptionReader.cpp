/*
 * Checks a toolbar dictionary against the keys and value kinds it may hold and copies what passes
 * into a ToolbarDescription. A bad toolbar identifier refuses the whole dictionary; after that the
 * typed helpers report a bad value through warn and answer an empty optional, so the other
 * settings still load. Items are built from the same helpers as the toolbar's own flags. The
 * identifier lists are compared with the items last, once both are filled. The source name is the
 * reader's sole state and serves the messages.
 */
#include "widgets/toolbar/ToolbarDescriptionReader.h"

#include "platform/values/VariantKinds.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/WidgetsLogging.h"
#include "widgets/toolbar/StandardToolbarItems.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// Far beyond any toolbar, near enough to keep a damaged file from asking a
// widget for a size that overflows its layout.
constexpr qreal LargestItemLength = 10000.0;

// Serves the unknown-key report alone; read looks its keys up by itself. A key added there but not
// here would be applied and still be logged as ignored.
const QStringList &toolbarKeys()
{
    static const QStringList keys{ToolbarIdentifierKey,     AllowedItemIdentifiersKey, DefaultItemIdentifiersKey,
                                  SelectableItemIdentifiersKey, AllowsUserCustomizationKey, ShowsBaselineSeparatorKey,
                                  AutosavesConfigurationKey, ItemsKey};
    return keys;
}

// The counterpart of toolbarKeys for a single item's dictionary: it has to list the keys that item
// reads, or a working setting is reported as unknown.
const QStringList &itemKeys()
{
    static const QStringList keys{ItemTagKey,           ItemEnabledKey,       ItemMinWidthKey,
                                  ItemMinHeightKey,     ItemMaxWidthKey,      ItemMaxHeightKey,
                                  ItemAutoValidatesKey, ItemVisibilityPriorityKey, ItemImageNameKey,
                                  ItemActionKey};
    return keys;
}

// An action names a method taking its sender, and nothing else.
bool isSelectorName(const QString &action)
{
    // One name and one closing colon: "moveSelectionToFront:" matches, while
    // "moveSelectionToFront" and "move:to:" don't. Being static, the pattern is built once and
    // reused for later items.
    static const QRegularExpression selector(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*:$"));
    return selector.match(action).hasMatch();
}

} // namespace

ToolbarDescriptionReader::ToolbarDescriptionReader(QString source)
    : m_source(std::move(source))
{
}

std::optional<ToolbarDescription> ToolbarDescriptionReader::read(const QVariantMap &dictionary)
{
    const QVariant identifier = dictionary.value(ToolbarIdentifierKey);
    // A missing key gives an invalid QVariant, whose type isn't QString either, so absent, wrongly
    // typed and empty identifiers all end here, before anything else is checked or logged.
    if (identifier.typeId() != QMetaType::QString || identifier.toString().isEmpty()) {
        qCCritical(widgetsLog).noquote() << QStringLiteral("Toolbar description %1 names no \"%2\"; no toolbar is made")
                                                .arg(m_source, ToolbarIdentifierKey);
        return std::nullopt;
    }
    reportUnknownKeys(dictionary, toolbarKeys(), QString());

    ToolbarDescription description;
    description.dictionary = dictionary;
    description.identifier = identifier.toString();
    description.allowedItemIdentifiers = identifierList(dictionary, AllowedItemIdentifiersKey);
    description.defaultItemIdentifiers = identifierList(dictionary, DefaultItemIdentifiersKey);
    description.selectableItemIdentifiers = identifierList(dictionary, SelectableItemIdentifiersKey);
    description.allowsUserCustomization = flag(dictionary, AllowsUserCustomizationKey, QString());
    description.showsBaselineSeparator = flag(dictionary, ShowsBaselineSeparatorKey, QString());
    description.autosavesConfiguration = flag(dictionary, AutosavesConfigurationKey, QString());

    const QVariant items = dictionary.value(ItemsKey);
    if (items.isValid() && items.typeId() != QMetaType::QVariantMap)
        warn(QString(), QStringLiteral("\"%1\" is not a dictionary; no item is described").arg(ItemsKey));
    // An absent or wrongly typed entry converts to an empty map, so the loop below has nothing to
    // do and the description simply has no items.
    const QVariantMap itemMap = items.toMap();
    for (auto entry = itemMap.cbegin(); entry != itemMap.cend(); ++entry) {
        if (entry.value().typeId() != QMetaType::QVariantMap) {
            warn(entry.key(), QStringLiteral("the item is not a dictionary; it is left out"));
            continue;
        }
        description.items.insert(entry.key(), item(entry.value().toMap(), entry.key()));
    }
    // Needs the three lists and the items complete, so it comes after the loop. It changes nothing
    // in the description.
    checkListsAgainstItems(description);
    return description;
}

// Keeps the order and any duplicates of the array. A bad entry costs just itself: "a", 5, "b"
// gives "a" and "b" with one warning. An absent key gives an empty list silently.
QStringList ToolbarDescriptionReader::identifierList(const QVariantMap &dictionary, const QString &key)
{
    const QVariant value = dictionary.value(key);
    if (!value.isValid())
        return {};
    if (value.typeId() != QMetaType::QVariantList) {
        warn(QString(), QStringLiteral("\"%1\" is not an array; the list is empty").arg(key));
        return {};
    }
    QStringList identifiers;
    for (const QVariant &entry : value.toList()) {
        if (entry.typeId() == QMetaType::QString && !entry.toString().isEmpty())
            identifiers.append(entry.toString());
        else
            warn(QString(), QStringLiteral("\"%1\" holds an entry that is no identifier; it is left out").arg(key));
    }
    return identifiers;
}

// The type must be Bool itself, with no conversion: the number 1 or the string "true" is refused.
// An empty result stays distinct from false, so a caller can tell an unset flag from one switched
// off.
std::optional<bool> ToolbarDescriptionReader::flag(const QVariantMap &map, const QString &key, const QString &where)
{
    const QVariant value = map.value(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::Bool) {
        warn(where, QStringLiteral("\"%1\" is not a boolean; it is ignored").arg(key));
        return std::nullopt;
    }
    return value.toBool();
}

std::optional<int> ToolbarDescriptionReader::integer(const QVariantMap &map, const QString &key, const QString &where)
{
    const QVariant value = map.value(key);
    if (!value.isValid())
        return std::nullopt;
    // Read as 64 bits so that the range test sees the number before it is narrowed: 3000000000
    // exceeds the int maximum of 2147483647 and is dropped, where a direct cast would give another
    // number. The conversion may run on a value of the wrong kind, since its result is used just
    // when the kind test passes.
    const qint64 number = value.toLongLong();
    if (!isIntegerVariant(value) || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        warn(where, QStringLiteral("\"%1\" is not a whole number; it is ignored").arg(key));
        return std::nullopt;
    }
    return int(number);
}

std::optional<qreal> ToolbarDescriptionReader::length(const QVariantMap &map, const QString &key, const QString &where)
{
    const QVariant value = map.value(key);
    if (!value.isValid())
        return std::nullopt;
    const qreal number = value.toDouble();
    // The finiteness test matters for NaN, which compares false with both bounds and would
    // otherwise get through. The bounds themselves are accepted, so 0 and 10000 are lengths, and
    // whole numbers count as well as reals.
    if ((!isIntegerVariant(value) && !isRealVariant(value)) || !std::isfinite(number) || number < 0
        || number > LargestItemLength) {
        warn(where, QStringLiteral("\"%1\" is no length from 0 to %2; it is ignored").arg(key).arg(LargestItemLength));
        return std::nullopt;
    }
    return number;
}

// An empty string passes as a given value; a setting that must not be empty needs its own test, as
// the action gets in item.
std::optional<QString> ToolbarDescriptionReader::text(const QVariantMap &map, const QString &key, const QString &where)
{
    const QVariant value = map.value(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString) {
        warn(where, QStringLiteral("\"%1\" is not a string; it is ignored").arg(key));
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QSizeF> ToolbarDescriptionReader::size(const QVariantMap &map, const QString &widthKey,
                                                     const QString &heightKey, const QString &where)
{
    // Both lengths are read before either is judged, so two bad values are both logged.
    const std::optional<qreal> width = length(map, widthKey, where);
    const std::optional<qreal> height = length(map, heightKey, where);
    if (width && height)
        return QSizeF(*width, *height);
    // Compares the presence of the keys, not the success of reading them. A width of 100 without a
    // height gets this warning; a width of 100 with the height "tall" has both keys and was
    // already reported by length, so nothing is added.
    if (map.contains(widthKey) != map.contains(heightKey))
        warn(where, QStringLiteral("\"%1\" and \"%2\" come only together; neither is applied").arg(widthKey, heightKey));
    return std::nullopt;
}

ToolbarItemDescription ToolbarDescriptionReader::item(const QVariantMap &map, const QString &identifier)
{
    reportUnknownKeys(map, itemKeys(), identifier);
    ToolbarItemDescription item;
    item.tag = integer(map, ItemTagKey, identifier);
    item.enabled = flag(map, ItemEnabledKey, identifier);
    item.minSize = size(map, ItemMinWidthKey, ItemMinHeightKey, identifier);
    item.maxSize = size(map, ItemMaxWidthKey, ItemMaxHeightKey, identifier);
    item.autoValidates = flag(map, ItemAutoValidatesKey, identifier);
    item.visibilityPriority = integer(map, ItemVisibilityPriorityKey, identifier);
    item.imageName = text(map, ItemImageNameKey, identifier);
    item.action = text(map, ItemActionKey, identifier);
    // Being a string isn't enough for an action. An empty one fails the pattern too and is reset,
    // so a description never carries an action that isSelectorName refuses.
    if (item.action && !isSelectorName(*item.action)) {
        warn(identifier, QStringLiteral("\"%1\" is no action name such as \"name:\"; it is ignored").arg(*item.action));
        item.action.reset();
    }
    return item;
}

void ToolbarDescriptionReader::reportUnknownKeys(const QVariantMap &map, const QStringList &known, const QString &where)
{
    for (auto key = map.keyBegin(); key != map.keyEnd(); ++key) {
        if (!known.contains(*key))
            warn(where, QStringLiteral("unknown key \"%1\" is ignored").arg(*key));
    }
}

// Compares identifiers as written, before pseudo-identifiers are replaced, so the lists must spell
// an item the same way. It just reports: the lists and items stay as they were read. An identifier
// missing from the allowed list but present in both other lists is reported for each of them.
void ToolbarDescriptionReader::checkListsAgainstItems(const ToolbarDescription &description)
{
    const QStringList &allowed = description.allowedItemIdentifiers;
    for (const QStringList *list : {&description.defaultItemIdentifiers, &description.selectableItemIdentifiers}) {
        for (const QString &identifier : *list) {
            if (!allowed.contains(identifier))
                warn(identifier, QStringLiteral("the item is listed but not allowed; it gets no item"));
        }
    }
    for (const QString &identifier : allowed) {
        // Standard items named by pseudo-identifier are exempt, as they need no dictionary of
        // their own.
        if (!description.items.contains(identifier) && !isBuiltInPseudoIdentifier(identifier))
            warn(identifier, QStringLiteral("the item has no item dictionary; it is a plain item"));
    }
    for (auto item = description.items.keyBegin(); item != description.items.keyEnd(); ++item) {
        if (!allowed.contains(*item))
            warn(*item, QStringLiteral("the item is described but not allowed; it gets no item"));
    }
}

void ToolbarDescriptionReader::warn(const QString &where, const QString &message)
{
    // An empty place means the toolbar as a whole, so the source stands alone. Otherwise the
    // item's key is added, as in: main.plist, item "Zoom".
    const QString place = where.isEmpty() ? m_source : QStringLiteral("%1, item \"%2\"").arg(m_source, where);
    qCWarning(widgetsLog).noquote() << QStringLiteral("Toolbar description %1: %2").arg(place, message);
}

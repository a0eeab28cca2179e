#include "document/LayoutIntervalPage.h"

#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "document/ObjectsOfClass.h"
#include "document/StackingOrder.h"
#include "elements/items/DisplayItem.h"
#include "model/LegacyDates.h"
#include "platform/archive/Archive.h"

#include <QScopedValueRollback>

namespace {
const QString CalendarLayoutKey = QStringLiteral("calendarLayout");
} // namespace

const LayoutIntervalPage::Attributes &LayoutIntervalPage::keys()
{
    static const Attributes table;
    return table;
}

CalendarLayout *LayoutIntervalPage::calendarLayout() const
{
    return dynamic_cast<CalendarLayout *>(objectForKey(CalendarLayoutKey));
}

// Dates ---------------------------------------------------------------------------

CalendarDate LayoutIntervalPage::date() const
{
    // An old page's date became its string when the page was read.
    if (m_runtimeDate.isNull())
        updateRuntimeDateFromStringProperty();
    return m_runtimeDate;
}

void LayoutIntervalPage::setDate(const CalendarDate &date)
{
    setDateString(date.isNull() ? QString() : date.beginningOfDay().descriptionDateOnly());
}

void LayoutIntervalPage::setDateString(const QString &string)
{
    // The runtime date follows through didChangeValueForKey.
    setValue(keys().dateString, string);
}

void LayoutIntervalPage::updateRuntimeDateFromStringProperty() const
{
    m_runtimeDate = CalendarDate::dateWithDateOnlyString(dateString());
}

void LayoutIntervalPage::announceDate()
{
    willChangeValueForKey(keys().date.name());
    updateRuntimeDateFromStringProperty();
    didChangeValueForKey(keys().date.name());
}

bool LayoutIntervalPage::fixDateBoundaries504()
{
    if (m_inFixDateBoundaries504 || !dateString().isEmpty())
        return false;
    const QScopedValueRollback inFix(m_inFixDateBoundaries504, true);
    const CalendarDate legacy = legacyDate(primitiveValueForKey(keys().date));
    if (!legacy.isNull()) {
        const CalendarDate day = legacy.legacyStartDay();
        setValue(keys().dateString, day.descriptionDateOnly());
        setValue(keys().date, day);
        announceDate();
    }
    return true;
}

// Elements ---------------------------------------------------------------------------

QList<DisplayItem *> LayoutIntervalPage::displayItems() const
{
    return objectsOfClass<DisplayItem>(objectsForKey(DisplayItemsKey));
}

bool LayoutIntervalPage::containsDisplayItem(const DisplayItem *item) const
{
    return objectsForKey(DisplayItemsKey).contains(item);
}

void LayoutIntervalPage::addDisplayItemsObject(DisplayItem *item)
{
    if (!item || containsDisplayItem(item))
        return;
    QList<DisplayItem *> order = arrangedDisplayItems();
    const QScopedValueRollback ownChange(m_changingArrangement, true);
    addObjectForKey(item, DisplayItemsKey);
    order.append(item);
    setArrangedDisplayItems(order);
}

void LayoutIntervalPage::removeDisplayItemsObject(DisplayItem *item)
{
    if (!containsDisplayItem(item))
        return;
    QList<DisplayItem *> order = arrangedDisplayItems();
    order.removeAll(item);
    const QScopedValueRollback ownChange(m_changingArrangement, true);
    setArrangedDisplayItems(order);
    removeObjectForKey(item, DisplayItemsKey);
}

// Stacking order -------------------------------------------------------------------------

QStringList LayoutIntervalPage::storedGuids(bool *readable) const
{
    *readable = true;
    const QByteArray data = value(keys().arrangedDisplayItemsData);
    if (data.isEmpty())
        return {};
    const std::optional<QVariant> decoded = Archive::decode(data);
    if (!decoded || decoded->typeId() != QMetaType::QVariantList) {
        *readable = false;
        return {};
    }
    QStringList guids;
    for (const QVariant &guid : decoded->toList()) {
        if (guid.typeId() == QMetaType::QString)
            guids.append(guid.toString());
        else
            *readable = false;
    }
    return guids;
}

const QList<DisplayItem *> &LayoutIntervalPage::arrangedDisplayItems() const
{
    if (!m_arrangedIsCurrent) {
        bool readable = true;
        m_arranged = StackingOrder::arranged(storedGuids(&readable), displayItems());
        m_arrangedIsCurrent = true;
    }
    return m_arranged;
}

void LayoutIntervalPage::setArrangedDisplayItems(const QList<DisplayItem *> &items)
{
    const QScopedValueRollback ownChange(m_changingArrangement, true);
    willChangeValueForKey(ArrangedDisplayItemsKey);
    m_arranged = items;
    m_arrangedIsCurrent = true;
    didChangeValueForKey(ArrangedDisplayItemsKey);
    if (!m_isBuildingArrangedDisplayItems)
        remeberArrangedDisplayItems(items);
}

void LayoutIntervalPage::remeberArrangedDisplayItems(const QList<DisplayItem *> &items)
{
    const QByteArray data =
        items.isEmpty() ? QByteArray() : Archive::encode(StackingOrder::guidsOf(items)).value_or(QByteArray());
    const QScopedValueRollback ownChange(m_changingArrangement, true);
    setValue(keys().arrangedDisplayItemsData, data);
}

void LayoutIntervalPage::buildArrangedDisplayItems()
{
    bool readable = true;
    StackingOrder::Mismatch mismatch;
    QList<DisplayItem *> order;
    {
        const QScopedValueRollback building(m_isBuildingArrangedDisplayItems, true);
        order = StackingOrder::arranged(storedGuids(&readable), displayItems(), &mismatch);
        setArrangedDisplayItems(order);
    }
    if (readable && mismatch.isEmpty())
        return;
    const CalendarLayout *layout = calendarLayout();
    const QString layoutTitle = layout ? layout->title() : QString();
    if (!readable)
        qCWarning(documentLog, "LayoutIntervalPage::buildArrangedDisplayItems - the stored order of the page for %s "
                               "does not read back",
                  qPrintable(dateString()));
    for (const QString &guid : mismatch.unknownGuids)
        qCWarning(documentLog, "LayoutIntervalPage::buildArrangedDisplayItems - display item missing for guid %s",
                  qPrintable(guid));
    for (const QString &guid : mismatch.repeatedGuids)
        qCWarning(documentLog, "LayoutIntervalPage::buildArrangedDisplayItems - guid %s listed more than once",
                  qPrintable(guid));
    if (mismatch.unplacedCount > 0)
        qCWarning(documentLog, "LayoutIntervalPage::buildArrangedDisplayItems - An object/guid count mismatch occured "
                               "in the layout %s's interval page for %s",
                  qPrintable(layoutTitle), qPrintable(dateString()));
    // Stored again, so that the next opening finds a clean order.
    remeberArrangedDisplayItems(order);
}

void LayoutIntervalPage::move(Move move, const QList<DisplayItem *> &items)
{
    QList<DisplayItem *> order = arrangedDisplayItems();
    if (move(order, items))
        setArrangedDisplayItems(order);
}

void LayoutIntervalPage::moveDisplayItemsToFront(const QList<DisplayItem *> &items)
{
    move(&StackingOrder::moveToFront, items);
}

void LayoutIntervalPage::moveDisplayItemsForward(const QList<DisplayItem *> &items)
{
    move(&StackingOrder::moveForward, items);
}

void LayoutIntervalPage::moveDisplayItemsToBack(const QList<DisplayItem *> &items)
{
    move(&StackingOrder::moveToBack, items);
}

void LayoutIntervalPage::moveDisplayItemsBackward(const QList<DisplayItem *> &items)
{
    move(&StackingOrder::moveBackward, items);
}

// Lifecycle and changes --------------------------------------------------------------------

void LayoutIntervalPage::awakeFromFetch()
{
    OVManagedObject::awakeFromFetch();
    fixDateBoundaries504();
    buildArrangedDisplayItems();
}

void LayoutIntervalPage::arrangementChangedElsewhere()
{
    willChangeValueForKey(ArrangedDisplayItemsKey);
    m_arrangedIsCurrent = false;
    didChangeValueForKey(ArrangedDisplayItemsKey);
}

void LayoutIntervalPage::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    if (key == keys().dateString.name() && !m_inFixDateBoundaries504)
        announceDate();
    else if (key == keys().arrangedDisplayItemsData.name() && !m_changingArrangement)
        arrangementChangedElsewhere();
}

void LayoutIntervalPage::didChangeValueForKey(const QString &key, KeyChangeKind kind,
                                              const QList<ManagedObject *> &objects)
{
    OVManagedObject::didChangeValueForKey(key, kind, objects);
    if (key == DisplayItemsKey && !m_changingArrangement)
        arrangementChangedElsewhere();
}

#include "document/LayoutIntervalPage.h"

#include "document/CalendarLayout.h"

namespace {
const QString DisplayItemsKey = QStringLiteral("displayItems");
const QString CalendarLayoutKey = QStringLiteral("calendarLayout");
} // namespace

const LayoutIntervalPage::Attributes &LayoutIntervalPage::keys()
{
    static const Attributes table;
    return table;
}

CalendarDate LayoutIntervalPage::date() const
{
    return CalendarDate::dateWithDateOnlyString(value(keys().dateString));
}

void LayoutIntervalPage::setDate(const CalendarDate &date)
{
    setValue(keys().dateString, date.isNull() ? QString() : date.descriptionDateOnly());
}

CalendarLayout *LayoutIntervalPage::calendarLayout() const
{
    return dynamic_cast<CalendarLayout *>(objectForKey(CalendarLayoutKey));
}

QList<ManagedObject *> LayoutIntervalPage::displayItems() const
{
    return objectsForKey(DisplayItemsKey).toList();
}

void LayoutIntervalPage::addDisplayItemsObject(ManagedObject *item)
{
    if (!objectsForKey(DisplayItemsKey).contains(item))
        addObjectForKey(item, DisplayItemsKey);
}

void LayoutIntervalPage::removeDisplayItemsObject(ManagedObject *item)
{
    removeObjectForKey(item, DisplayItemsKey);
}

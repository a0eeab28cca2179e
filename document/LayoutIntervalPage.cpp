#include "document/LayoutIntervalPage.h"

#include "document/CalendarLayout.h"

namespace {
const QString DateStringKey = QStringLiteral("dateString");
const QString DisplayItemsKey = QStringLiteral("displayItems");
} // namespace

CalendarDate LayoutIntervalPage::date() const
{
    return CalendarDate::dateWithDateOnlyString(valueForKey(DateStringKey).toString());
}

void LayoutIntervalPage::setDate(const CalendarDate &date)
{
    setValueForKey(date.isNull() ? QVariant() : QVariant(date.descriptionDateOnly()), DateStringKey);
}

CalendarLayout *LayoutIntervalPage::calendarLayout() const
{
    return dynamic_cast<CalendarLayout *>(objectForKey(QStringLiteral("calendarLayout")));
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

#include "document/CalendarLayout.h"

#include "document/DocumentConstants.h"
#include "document/LayoutIntervalPage.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/strings/LocalizedString.h"
#include "platform/values/Clock.h"

#include <algorithm>

namespace {

const QString CalendarKey = QStringLiteral("calendar");
const QString LayoutPagesKey = QStringLiteral("layoutPages");
const QString CurrentIntervalPageKey = QStringLiteral("currentIntervalPage");
const QString DisplayItemsKey = QStringLiteral("displayItems");
const QString GridEntity = QStringLiteral("Grid");

bool isGrid(const EntityDescription *entity)
{
    for (; entity; entity = entity->parent())
        if (entity->name() == GridEntity)
            return true;
    return false;
}

} // namespace

const CalendarLayout::Attributes &CalendarLayout::keys()
{
    static const Attributes table;
    return table;
}

Calendar *CalendarLayout::calendar() const
{
    return dynamic_cast<Calendar *>(objectForKey(CalendarKey));
}

int CalendarLayout::layoutInterval() const
{
    return value(keys().layoutInterval);
}

void CalendarLayout::setLayoutInterval(int interval)
{
    setValue(keys().layoutInterval, interval);
    calendarDatesChanged(AnyChangeMode);
}

QString CalendarLayout::defaultTitle() const
{
    switch (layoutInterval()) {
    case Weekly:
        return localizedString(QStringLiteral("WeeklyLayoutTitle"), OVStringsTable);
    case Daily:
        return localizedString(QStringLiteral("DailyLayoutTitle"), OVStringsTable);
    default:
        return localizedString(QStringLiteral("MonthlyLayoutTitle"), OVStringsTable);
    }
}

QString CalendarLayout::title() const
{
    return value(keys().title);
}

void CalendarLayout::setTitle(const QString &title)
{
    setValue(keys().title, title);
}

void CalendarLayout::setPrintInfo(const QPageLayout &printInfo)
{
    m_printInfo = printInfo;
}

void CalendarLayout::syncSizeToPaperSize(int handling)
{
    if (!m_printInfo.isValid() || (handling != 0 && handling != 1))
        return;
    const QSizeF size = handling == 0 ? m_printInfo.fullRect(QPageLayout::Point).size()
                                      : m_printInfo.paintRect(QPageLayout::Point).size();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    setValue(keys().width, double(int(size.width())));
    setValue(keys().height, double(int(size.height())));
}

void CalendarLayout::syncMarginsToPaperMargins(int handling)
{
    if (!m_printInfo.isValid() || (handling != 0 && handling != 1))
        return;
    const QMarginsF margins = handling == 0 ? QMarginsF() : m_printInfo.margins(QPageLayout::Point);
    if (margins.left() < 0 || margins.right() < 0 || margins.top() < 0 || margins.bottom() < 0)
        return;
    const Attributes &attributes = keys();
    setValue(attributes.leftMargin, int(margins.left()));
    setValue(attributes.rightMargin, int(margins.right()));
    setValue(attributes.topMargin, int(margins.top()));
    setValue(attributes.bottomMargin, int(margins.bottom()));
}

// Pages -----------------------------------------------------------------------

CalendarDate CalendarLayout::firstIntervalDate() const
{
    const Calendar *owner = calendar();
    const CalendarDate start = owner ? owner->startDate() : CalendarDate();
    if (start.isNull())
        return {};
    switch (layoutInterval()) {
    case Weekly:
        return start.firstDayOfWeekWithWeekStartDay(owner->weekStartDay()).beginningOfDay();
    case Daily:
        return start.beginningOfDay();
    default:
        return start.firstDayOfMonth();
    }
}

int CalendarLayout::intervalsBetween(const CalendarDate &first, const CalendarDate &date) const
{
    switch (layoutInterval()) {
    case Weekly: {
        const int days = date.beginningOfDay().daysSinceDate(first);
        return days < 0 ? -1 : days / 7;
    }
    case Daily:
        return date.beginningOfDay().daysSinceDate(first);
    default:
        return (date.yearOfCommonEra() - first.yearOfCommonEra()) * 12 + date.monthOfYear() - first.monthOfYear();
    }
}

void CalendarLayout::setCurrentPage(int page)
{
    showPage(std::clamp(page, 0, std::max(layoutPageCount() - 1, 0)));
}

void CalendarLayout::showPage(int page)
{
    if (page != currentPage())
        setValue(keys().currentPage, page);
    const CalendarDate date = dateOfIntervalWithPageNumber(page);
    LayoutIntervalPage *intervalPage = date.isNull() ? nullptr : intervalPageForDate(date);
    if (objectForKey(CurrentIntervalPageKey) != intervalPage)
        setObjectForKey(intervalPage, CurrentIntervalPageKey);
}

CalendarDate CalendarLayout::dateOfIntervalWithPageNumber(int page) const
{
    const CalendarDate first = firstIntervalDate();
    if (first.isNull() || page < 0 || page >= layoutPageCount())
        return {};
    switch (layoutInterval()) {
    case Weekly:
        return first.dateByAddingDays(7 * page);
    case Daily:
        return first.dateByAddingDays(page);
    default:
        return first.dateByAddingMonths(page);
    }
}

int CalendarLayout::pageNumberOfIntervalWithDate(const CalendarDate &date) const
{
    const CalendarDate first = firstIntervalDate();
    if (first.isNull() || date.isNull())
        return -1;
    const int page = intervalsBetween(first, date);
    return page >= 0 && page < layoutPageCount() ? page : -1;
}

CalendarDate CalendarLayout::currentPageStartDate() const
{
    return dateOfIntervalWithPageNumber(currentPage());
}

LayoutIntervalPage *CalendarLayout::intervalPageForDate(const CalendarDate &date)
{
    for (ManagedObject *object : objectsForKey(LayoutPagesKey))
        if (auto *page = dynamic_cast<LayoutIntervalPage *>(object); page && page->date() == date)
            return page;
    auto *page = managedObjectContext()->insertNewObject<LayoutIntervalPage>(QStringLiteral("LayoutIntervalPage"));
    if (!page)
        return nullptr;
    page->setDate(date);
    addObjectForKey(page, LayoutPagesKey);
    return page;
}

LayoutIntervalPage *CalendarLayout::currentIntervalPage() const
{
    return dynamic_cast<LayoutIntervalPage *>(objectForKey(CurrentIntervalPageKey));
}

void CalendarLayout::goToPageForToday()
{
    const int page = pageNumberOfIntervalWithDate(Clock::today());
    if (page >= 0)
        showPage(page);
}

QList<ManagedObject *> CalendarLayout::grids() const
{
    QList<ManagedObject *> grids;
    for (ManagedObject *item : objectsForKey(DisplayItemsKey))
        if (isGrid(item->entity()))
            grids.append(item);
    return grids;
}

void CalendarLayout::calendarDatesChanged(int mode)
{
    Q_UNUSED(mode);
    const Calendar *owner = calendar();
    const CalendarDate first = firstIntervalDate();
    const int count = first.isNull() ? 0 : intervalsBetween(first, owner->endDate()) + 1;
    if (count != layoutPageCount())
        setValue(keys().layoutPageCount, count);
    setCurrentPage(currentPage());
    needsDisplay();
}

void CalendarLayout::calendarIntervalNamesChanged()
{
    needsDisplay();
}

void CalendarLayout::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    // Loaded layouts come with their pages counted.
    if (key == CalendarKey && isInserted() && calendar())
        calendarDatesChanged(AnyChangeMode);
}

void CalendarLayout::needsDisplay()
{
    NotificationQueue::defaultQueue().enqueue(Notification(CalendarLayoutNeedsDisplayNotification, this),
                                              {NotificationQueue::CoalesceOnSender});
}

#include "document/CalendarLayout.h"

#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "document/LayoutIntervalPage.h"
#include "document/LayoutZoom.h"
#include "document/ObjectsOfClass.h"
#include "elements/items/DisplayItem.h"
#include "model/Calendar.h"
#include "model/CalendarDocumentServices.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/strings/LocalizedString.h"
#include "platform/values/Clock.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

const QString CalendarKey = QStringLiteral("calendar");
const QString LayoutPagesKey = QStringLiteral("layoutPages");
const QString CurrentIntervalPageKey = QStringLiteral("currentIntervalPage");
const QString DisplayItemsKey = QStringLiteral("displayItems");
const QString BackgroundImageKey = QStringLiteral("backgroundImage");
const QString LayoutIntervalPageEntity = QStringLiteral("LayoutIntervalPage");

// Notifications name the layout by its managed object.
const void *senderOf(const CalendarLayout *layout)
{
    return static_cast<const ManagedObject *>(layout);
}

} // namespace

const CalendarLayout::Attributes &CalendarLayout::keys()
{
    static const Attributes table;
    return table;
}

CalendarLayout::CalendarLayout() = default;

CalendarLayout::~CalendarLayout() = default;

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
    const UndoableChange step(*this, keys().title.restoring(*this, this->title()), keys().title.undoActionName());
    setValue(keys().title, title);
    NotificationCenter::defaultCenter().post(CalendarLayoutTitleChangedNotification, senderOf(this));
}

// Page size, margins and set-up -------------------------------------------------------

template<class Adjust>
void CalendarLayout::setPageExtent(const Attribute<CalendarLayout, double> &row, double extent, Adjust adjust)
{
    const double prior = value(row);
    // One step for the extent and the elements that follow it. Undo puts the
    // elements back from the history rather than having them follow the
    // extent back, which would not land them where they stood: a margin
    // measured off the page, a size held at one point, or a rounding on the
    // way there and back would each leave them elsewhere.
    const UndoableEdit edit(*this, row.undoActionName());
    {
        const UndoableChange step(*this, row.restoring(*this, prior), nullptr);
        setValue(row, extent);
    }
    if (!isUndoingOrRedoing())
        (this->*adjust)(float(extent), float(prior));
}

void CalendarLayout::setWidth(double width)
{
    setPageExtent(keys().width, width, &CalendarLayout::adjustDisplayItemPositionWithNewWidth);
}

void CalendarLayout::setHeight(double height)
{
    setPageExtent(keys().height, height, &CalendarLayout::adjustDisplayItemPositionWithNewHeight);
}

void CalendarLayout::adjustDisplayItemPositionWithNewWidth(float newWidth, float priorWidth)
{
    for (DisplayItem *item : displayItems())
        item->autoResizeWidthWithLayoutPriorWidth(priorWidth, newWidth);
}

void CalendarLayout::adjustDisplayItemPositionWithNewHeight(float newHeight, float priorHeight)
{
    for (DisplayItem *item : displayItems())
        item->autoResizeHeightWithLayoutPriorHeight(priorHeight, newHeight);
}

PrintInfo CalendarLayout::effectivePrintInfo() const
{
    const PrintInfo own = printInfo();
    if (own.isValid())
        return own;
    const Calendar *owner = calendar();
    const CalendarDocumentServices *document = owner ? owner->document() : nullptr;
    return document ? document->printInfo() : PrintInfo();
}

int CalendarLayout::printStride() const
{
    const int stride = value(keys().printStride);
    if (stride >= 1)
        return stride;
    return std::max(defaultAttributeValueForKey(keys().printStride).toInt(), 1);
}

void CalendarLayout::syncSizeToPaperSize(int handling)
{
    const PrintInfo info = effectivePrintInfo();
    const QSizeF size = handling == 0 ? info.paperSize() : handling == 1 ? info.imageableSize() : QSizeF();
    if (!(size.width() > 0 && size.height() > 0))
        return;
    setWidth(std::floor(size.width()));
    setHeight(std::floor(size.height()));
}

void CalendarLayout::syncMarginsToPaperMargins(int handling)
{
    QMarginsF margins(-1, -1, -1, -1);
    if (handling == 0)
        margins = QMarginsF();
    else if (handling == 1 && effectivePrintInfo().isValid())
        margins = effectivePrintInfo().printerMargins();
    if (margins.left() < 0 || margins.right() < 0 || margins.top() < 0 || margins.bottom() < 0)
        return;
    setLeftMargin(int(margins.left()));
    setRightMargin(int(margins.right()));
    setTopMargin(int(margins.top()));
    setBottomMargin(int(margins.bottom()));
}

// Zoom ----------------------------------------------------------------------------------

void CalendarLayout::setScale(double scale)
{
    setValue(keys().scale, scale);
    calcDisplayItemBounds();
}

void CalendarLayout::calcDisplayItemBounds()
{
    for (DisplayItem *item : displayItems())
        item->calcVisPoints();
}

bool CalendarLayout::canZoomIn() const
{
    return ::canZoomIn(scale());
}

bool CalendarLayout::canZoomOut() const
{
    return ::canZoomOut(scale());
}

void CalendarLayout::zoomIn()
{
    setScale(zoomedIn(scale()));
}

void CalendarLayout::zoomOut()
{
    setScale(zoomedOut(scale()));
}

QPointF CalendarLayout::convertToScaledPoint(const QPointF &point) const
{
    return scaleAffineTransform().map(point);
}

QPointF CalendarLayout::convertFromScaledPoint(const QPointF &point) const
{
    return invertScaleAffineTransform().map(point);
}

double CalendarLayout::convertToScaledDelta(double delta) const
{
    return scaledDelta(delta, scale());
}

// Background ------------------------------------------------------------------------------

CalendarImage *CalendarLayout::backgroundImage() const
{
    return dynamic_cast<CalendarImage *>(objectForKey(BackgroundImageKey));
}

void CalendarLayout::setBackgroundImage(CalendarImage *image)
{
    setObjectForKey(image, BackgroundImageKey);
}

void CalendarLayout::changePicture(const QString &path)
{
    if (CalendarImage *picture = backgroundImage())
        picture->setImageWithPath(path);
}

// Pages -------------------------------------------------------------------------------------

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
    const QScopedValueRollback inSetCurrentPage(m_inSetCurrentPage, true);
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

QList<LayoutIntervalPage *> CalendarLayout::layoutPages() const
{
    return objectsOfClass<LayoutIntervalPage>(objectsForKey(LayoutPagesKey));
}

LayoutIntervalPage *CalendarLayout::existingIntervalPageForDate(const CalendarDate &date) const
{
    for (LayoutIntervalPage *page : layoutPages()) {
        if (page->date() == date)
            return page;
    }
    return nullptr;
}

LayoutIntervalPage *CalendarLayout::intervalPageForDate(const CalendarDate &date)
{
    if (LayoutIntervalPage *page = existingIntervalPageForDate(date))
        return page;
    auto *page = managedObjectContext()->insertNewObject<LayoutIntervalPage>(LayoutIntervalPageEntity);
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
        setCurrentPage(page);
}

void CalendarLayout::calendarDatesChanged(int mode)
{
    const Calendar *owner = calendar();
    const CalendarDate first = firstIntervalDate();
    const int count = first.isNull() ? 0 : intervalsBetween(first, owner->endDate()) + 1;
    if (count != layoutPageCount())
        setValue(keys().layoutPageCount, count);
    setCurrentPage(currentPage());
    for (DisplayItem *item : displayItems())
        item->calendarDatesChanged(mode);
    needsDisplay();
}

// Elements --------------------------------------------------------------------------------------

QList<DisplayItem *> CalendarLayout::displayItems() const
{
    return objectsOfClass<DisplayItem>(objectsForKey(DisplayItemsKey));
}

void CalendarLayout::addDisplayItemsObject(DisplayItem *item)
{
    addObjectForKey(item, DisplayItemsKey);
}

void CalendarLayout::removeDisplayItemsObject(DisplayItem *item)
{
    removeObjectForKey(item, DisplayItemsKey);
}

void CalendarLayout::addDisplayItemsObject(DisplayItem *item, PageScope pages)
{
    if (!item)
        return;
    const UndoManager::Grouping oneStep(managedObjectContext()->undoManager());
    addDisplayItemsObject(item);
    if (pages == PageScope::AllPages) {
        for (LayoutIntervalPage *page : layoutPages())
            page->addDisplayItemsObject(item);
    } else if (LayoutIntervalPage *page = currentIntervalPage()) {
        page->addDisplayItemsObject(item);
    }
}

void CalendarLayout::removeDisplayItemsObject(DisplayItem *item, PageScope pages)
{
    if (!item)
        return;
    if (pages == PageScope::AllPages) {
        const NestingCounter::Scope quiet = item->redraw().suppressingNeedsDisplay();
        for (LayoutIntervalPage *page : layoutPages())
            page->removeDisplayItemsObject(item);
        removeDisplayItemsObject(item);
    } else {
        if (LayoutIntervalPage *page = currentIntervalPage())
            page->removeDisplayItemsObject(item);
        if (!item->layoutPages().isEmpty())
            return;
    }
    // The store keeps the element until its deletion is undone or saved.
    managedObjectContext()->deleteObject(item);
}

QList<DisplayItem *> CalendarLayout::displayItemsOnPage(int page) const
{
    const CalendarDate date = dateOfIntervalWithPageNumber(page);
    const LayoutIntervalPage *intervalPage = date.isNull() ? nullptr : existingIntervalPageForDate(date);
    return intervalPage ? intervalPage->arrangedDisplayItems() : QList<DisplayItem *>();
}

QList<ManagedObject *> CalendarLayout::grids() const
{
    QList<ManagedObject *> grids;
    for (DisplayItem *item : displayItems()) {
        if (item->isGrid())
            grids.append(item);
    }
    return grids;
}

bool CalendarLayout::isDisplayItemShowingOnAllPages(const DisplayItem *item) const
{
    const QList<LayoutIntervalPage *> pages = layoutPages();
    return !pages.isEmpty()
        && std::all_of(pages.cbegin(), pages.cend(),
                       [item](const LayoutIntervalPage *page) { return page->containsDisplayItem(item); });
}

void CalendarLayout::forceItemsToRedraw()
{
    if (const LayoutIntervalPage *page = currentIntervalPage()) {
        for (DisplayItem *item : page->displayItems())
            item->needsDisplay();
    }
}

void CalendarLayout::forceDisplayItemsToRecache()
{
    for (DisplayItem *item : displayItems())
        item->needsDisplay();
}

void CalendarLayout::setLockForAllItemsAfterTemplateCreation(bool lock)
{
    for (DisplayItem *item : displayItems()) {
        item->setLocked(lock);
        // A template's design stays put, but still follows the page.
        if (lock)
            item->setAutoresizeLockOverride(true);
    }
}

void CalendarLayout::calendarIntervalNamesChanged()
{
    for (DisplayItem *item : displayItems())
        item->calendarIntervalNamesChanged();
    forceDisplayItemsToRecache();
    needsDisplay();
}

// Drawing ----------------------------------------------------------------------------------------

void CalendarLayout::setDrawingToTemplate(bool drawing, float scale)
{
    m_drawingState.setDrawingToTemplate(drawing, scale);
    if (!drawing)
        forceItemsToRedraw();
}

void CalendarLayout::setDrawingToWeb(bool drawing, float scale)
{
    m_drawingState.setDrawingToWeb(drawing, scale);
    if (!drawing)
        forceItemsToRedraw();
}

void CalendarLayout::needsDisplay()
{
    NotificationQueue::defaultQueue().enqueue(Notification(CalendarLayoutNeedsDisplayNotification, senderOf(this)),
                                              {NotificationQueue::CoalesceOnSender});
}

// Lifecycle and changes ---------------------------------------------------------------------------

void CalendarLayout::standardAwake()
{
    m_debugSignalObserver = NotificationCenter::defaultCenter().addObserver(
        Debug_CalendarLayoutSignal, nullptr, [this](const Notification &) {
            qCInfo(documentLog, "CalendarLayout debug_CalendarLayoutSignal: %p, %s", static_cast<const void *>(this),
                   qPrintable(description()));
        });
}

void CalendarLayout::awakeFromInsert()
{
    OVManagedObject::awakeFromInsert();
    setDecodedValue(keys().backgroundColor, QColor(Qt::white));
    setDecodedValue(keys().backgroundEndColor, QColor(Qt::black));
    setBackgroundImage(managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity));
    standardAwake();
}

void CalendarLayout::awakeFromFetch()
{
    OVManagedObject::awakeFromFetch();
    standardAwake();
}

void CalendarLayout::willChangeValueForKey(const QString &key)
{
    // Undo and redo change the page without going through setCurrentPage.
    if (key == keys().currentPage.name() && !m_inSetCurrentPage) {
        if (const LayoutIntervalPage *page = currentIntervalPage()) {
            for (DisplayItem *item : page->displayItems())
                item->preUndoMgrPageChange();
        }
    }
    OVManagedObject::willChangeValueForKey(key);
}

void CalendarLayout::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    const Attributes &attributes = keys();
    // Loaded layouts come with their pages counted.
    if (key == CalendarKey && isInserted() && calendar())
        calendarDatesChanged(AnyChangeMode);
    // However the background changed (a setter, a binding, undo), it shows.
    else if (key == attributes.backgroundColorMode.name() || key == attributes.backgroundColor.stored().name()
             || key == attributes.backgroundEndColor.stored().name() || key == attributes.backgroundColorAngle.name()
             || key == attributes.backgroundImageMode.name())
        needsDisplay();
}

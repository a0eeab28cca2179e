/*
 * Keeps a layout's stored values, its interval pages and its elements in step with the calendar's
 * date range. calendarDatesChanged runs the chain: interval dates are made and counted, page
 * objects are made for dates that lack one, a page to show is chosen, and its start date picks the
 * page object and is passed to the elements. That order matters, as each step reads what the one
 * before left behind. Values live in the managed object under the rows of keys(), and undo may
 * write them without the setters, so the willChange and didChange overrides bring the runtime
 * copies back in line. The m_in... and m_adding... flags tell those overrides which changes the
 * class is making itself.
 */
#include "document/CalendarLayout.h"

#include "document/CalendarDocument.h"
#include "document/CurrentPageChange.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "document/IntervalPageGenerator.h"
#include "document/LayoutIntervalDates.h"
#include "document/LayoutIntervalPage.h"
#include "document/LayoutZoom.h"
#include "document/ObjectsOfClass.h"
#include "document/printing/PaperDescriptions.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "elements/items/UndoableEdit.h"
#include "model/Calendar.h"
#include "model/CalendarDocumentServices.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/notify/RedrawRequestClock.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/strings/LocalizedString.h"
#include "platform/values/Clock.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QString LayoutPagesKey = QStringLiteral("layoutPages");
// These three keys name no stored attribute. Their values are worked out on request, so the code
// that alters what they depend on has to send the will/did pairs by hand.
const QString CurrentPageStartDateKey = QStringLiteral("currentPageStartDate");
const QString CanGoToNextPageKey = QStringLiteral("canGoToNextPage");
const QString CanGoToPreviousPageKey = QStringLiteral("canGoToPreviousPage");

// Notifications name the layout by its managed object.
const void *senderOf(const CalendarLayout *layout)
{
    // The class has several bases, so a plain conversion of `this` to void could give another
    // address than its ManagedObject part has. Senders are compared by address, so every post has
    // to use this one.
    return static_cast<const ManagedObject *>(layout);
}

} // namespace

const CalendarLayout::Attributes &CalendarLayout::keys()
{
    // Built at the first call and shared by all layouts. It lasts until the program ends, so rows
    // may be held by reference, as setPageExtent does.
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
    // Going on with an equal interval would open an undo step and could move the layout to today's
    // page.
    if (interval == layoutInterval())
        return;
    const UndoableEdit step(*this, keys().layoutInterval.undoActionName());
    // Read before the interval is written: the write makes the interval dates again, and the same
    // page number then means another date.
    const CalendarDate shown = currentPageStartDate();
    setValue(keys().layoutInterval, interval);
    calcLayoutPageCount();
    generateIntervalPagesForCalendar(AnyChangeMode);
    // Today's page when the range holds today; else the page holding the
    // day shown before stays in view, where its old number would stand for
    // another date now. A week that began before the range holds its first
    // day.
    const int todays = pageNumberOfIntervalWithDate(Clock::today());
    // A lookup of -1 means that no page holds the day. Take a weekly layout whose range starts on
    // Wednesday 1 January: its first week starts on Sunday 29 December, outside the range, so
    // looking that day up gives -1 and max makes it page 0.
    if (todays >= 0)
        setCurrentPage(todays);
    else
        setCurrentPage(shown.isNull() ? currentPage() : std::max(pageNumberOfIntervalWithDate(shown), 0));
}

QString CalendarLayout::defaultTitle() const
{
    // The default branch takes in Monthly and any stored number that is none of the three, so
    // there is a title for every value.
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
    // The old title is taken before the write. Undo goes back through this setter, which is why
    // the notification below is also posted when a change is undone.
    const UndoableChange step(*this, keys().title.restoring(*this, this->title()), keys().title.undoActionName());
    setValue(keys().title, title);
    NotificationCenter::defaultCenter().post(CalendarLayoutTitleChangedNotification, senderOf(this));
}

// Page size, margins and set-up -------------------------------------------------------

template<class Adjust>
void CalendarLayout::setPageExtent(const Attribute<CalendarLayout, double> &row, double extent, Adjust adjust)
{
    // Needed twice after the new extent is stored: to restore it on undo, and to tell the elements
    // what they are resizing from.
    const double prior = value(row);
    // One step for the extent and the elements that follow it. Undo puts the
    // elements back from the history rather than having them follow the
    // extent back, which would not land them where they stood: a margin
    // measured off the page, a size held at one point, or a rounding on the
    // way there and back would each leave them elsewhere.
    const UndoableEdit edit(*this, row.undoActionName());
    {
        // No action name here, as the surrounding edit has given one. The block ends this inner
        // step before any element moves.
        const UndoableChange step(*this, row.restoring(*this, prior), nullptr);
        setValue(row, extent);
    }
    // Undo runs the setter again with the old extent. For a width going from 612 to 792 the
    // elements are adjusted with (792, 612); on the way back the call is left out.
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
    // The elements take the prior width first, the reverse of this method's own parameters. Both
    // are floats, so the compiler would not notice a swap; the height version below turns them
    // round in the same way.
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
    // Three sources in turn: the layout's own set-up, that of the calendar's document, and a
    // default PrintInfo when there is no calendar or no document.
    const PrintInfo own = printInfo();
    if (own.isValid())
        return own;
    const Calendar *owner = calendar();
    const CalendarDocumentServices *document = owner ? owner->document() : nullptr;
    return document ? document->printInfo() : PrintInfo();
}

QString CalendarLayout::paperSizeDescription() const
{
    return paperSizeDescriptionWithSize(QSizeF(paperWidth(), paperHeight()));
}

int CalendarLayout::printStride() const
{
    const int stride = value(keys().printStride);
    // A stored 0 or negative count falls back to the model's default, and the max below covers a
    // default that is missing or not positive. The result is at least 1, so a loop stepping by it
    // moves on.
    if (stride >= 1)
        return stride;
    return std::max(defaultAttributeValueForKey(keys().printStride).toInt(), 1);
}

QSizeF CalendarLayout::paperSizeForHandling(int handling) const
{
    const PrintInfo info = effectivePrintInfo();
    // A default QSizeF measures -1 by -1, so an unknown handling fails the next test and ends as
    // an empty size.
    const QSizeF size = handling == 0 ? info.paperSize() : handling == 1 ? info.imageableSize() : QSizeF();
    // Written as a negated "greater than" so that a NaN side is refused too; a test for "not above
    // 0" by <= would let it through.
    if (!(size.width() > 0 && size.height() > 0))
        return {};
    // Rounded down so the page never exceeds the paper: A4 at 595.28 by 841.89 points becomes 595
    // by 841.
    return {std::floor(size.width()), std::floor(size.height())};
}

std::optional<QMargins> CalendarLayout::paperMarginsForHandling(int handling) const
{
    // -1 stands for "no margins known". Handling 0 replaces it with real zeros, which pass the
    // test below and are set, while an unknown handling keeps -1 and yields nothing.
    QMarginsF margins(-1, -1, -1, -1);
    if (handling == 0)
        margins = QMarginsF();
    else if (handling == 1 && effectivePrintInfo().isValid())
        margins = effectivePrintInfo().printerMargins();
    // One negative side is enough to refuse the whole set, so margins are not taken over in part.
    if (margins.left() < 0 || margins.right() < 0 || margins.top() < 0 || margins.bottom() < 0)
        return std::nullopt;
    // The fraction is cut off, so 18.7 becomes 18. QMargins takes left, top, right, bottom, which
    // differs from the order of the setters in syncMarginsToPaperMargins.
    return QMargins(int(margins.left()), int(margins.top()), int(margins.right()), int(margins.bottom()));
}

void CalendarLayout::syncSizeToPaperSize(int handling)
{
    const QSizeF size = paperSizeForHandling(handling);
    // isEmpty is also true for the -1 by -1 size that stands for no answer, so width and height
    // both stay as they are.
    if (size.isEmpty())
        return;
    setWidth(size.width());
    setHeight(size.height());
}

void CalendarLayout::syncMarginsToPaperMargins(int handling)
{
    const std::optional<QMargins> margins = paperMarginsForHandling(handling);
    if (!margins)
        return;
    setLeftMargin(margins->left());
    setRightMargin(margins->right());
    setTopMargin(margins->top());
    setBottomMargin(margins->bottom());
}

// Zoom ----------------------------------------------------------------------------------

void CalendarLayout::setScale(double scale)
{
    // The zoom is how the user looks at the page, not an edit of it: saved
    // with the document, but no undo step and no unsaved change.
    const UndoRegistrationPause quiet(managedObjectContext());
    setValue(keys().scale, scale);
    // The pause lasts until the function returns, so whatever the elements write while working out
    // their points is kept out of the undo history as well.
    calcDisplayItemBounds();
}

void CalendarLayout::calcDisplayItemBounds()
{
    for (DisplayItem *item : displayItems())
        item->calcVisPoints();
}

bool CalendarLayout::canZoomIn() const
{
    // The leading :: is needed: without it lookup stops at this member, which takes no argument.
    // The same goes for canZoomOut.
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
    // Depends on the zoom, unlike the two point conversions above, which go through identity
    // transforms and return the point unchanged.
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
    // The path goes to the picture object the layout already has, which awakeFromInsert gives to a
    // new layout. With none, the call does nothing.
    if (CalendarImage *picture = backgroundImage())
        picture->setImageWithPath(path);
}

// Pages -------------------------------------------------------------------------------------

void CalendarLayout::calcLayoutPageCount()
{
    // The dates have to be made first, as the count is taken from them.
    m_intervals.generate();
    const int count = m_intervals.dates().count();
    // An equal count is not written, so a mere recount sends no change for this key.
    if (count != layoutPageCount())
        setValue(keys().layoutPageCount, count);
    announceNavigation();
}

std::optional<int> CalendarLayout::pageToShowAfterDatesChanged() const
{
    // Without pages there is nothing to move to; a page the count leaves out
    // (or a damaged one) makes way, also while the document opens.
    const int count = layoutPageCount();
    const int current = currentPage();
    // With 12 pages and a stored current page of 14, this gives today's page, or page 11 when
    // today has none. A count of 0 skips the test, since count - 1 would be no page.
    if (count > 0 && (current < 0 || current >= count))
        return layoutPageForToday().value_or(count - 1);
    const CalendarDocument *owner = document();
    // The flag is set only while the layout wakes, so a later change of the range does not pull
    // the user away to today.
    if (m_inAwakeMethods && owner && owner->documentOpenCurrDateBehavior())
        return layoutPageForToday();
    return std::nullopt;
}

void CalendarLayout::announceNavigation()
{
    // Both answers derive from the current page and the page count. The pairs are nested, so both
    // keys are announced as changing before either is reported as changed.
    willChangeValueForKey(CanGoToNextPageKey);
    willChangeValueForKey(CanGoToPreviousPageKey);
    didChangeValueForKey(CanGoToPreviousPageKey);
    didChangeValueForKey(CanGoToNextPageKey);
}

void CalendarLayout::setCurrentPage(int page)
{
    CurrentPageChange::change(*this, page, CurrentPageChange::Purpose::UserChange);
}

int CalendarLayout::validatedCurrentPage(int page) const
{
    // The order of min and max matters without pages: min gives -1 and max lifts it to 0. With 12
    // pages, 15 becomes 11 and -3 becomes 0.
    return std::max(std::min(page, layoutPageCount() - 1), 0);
}

bool CalendarLayout::validateValueForKey(QVariant &value, const QString &key)
{
    // Only the current page has a rule here; the base class judges every other key.
    if (key != keys().currentPage.name())
        return OVManagedObject::validateValueForKey(value, key);
    // Null is accepted as it stands and is not turned into a page number.
    if (value.isNull())
        return true;
    // A number only: text that reads as one ("3") is no page number.
    const int type = value.typeId();
    if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::Double)
        return false;
    // A double is taken when it is a whole number: 3.0 passes, while 3.5, NaN and infinity are
    // refused.
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::trunc(number))
        return false;
    // Clamped before the cast, since converting a double outside the range of int is undefined.
    // With 12 pages, 1e12 first becomes INT_MAX and then 11. The caller's value is replaced by the
    // corrected int.
    value = validatedCurrentPage(int(std::clamp(number, double(INT_MIN), double(INT_MAX))));
    return true;
}

std::optional<int> CalendarLayout::layoutPageForToday() const
{
    return m_intervals.dates().pageForToday(Clock::now(), currentPage());
}

void CalendarLayout::goToPageForToday()
{
    if (const std::optional<int> page = layoutPageForToday())
        setCurrentPage(*page);
}

bool CalendarLayout::goToPageForDate(const CalendarDate &date)
{
    const int page = pageNumberOfIntervalWithDate(date);
    if (page < 0)
        return false;
    setCurrentPage(page);
    return true;
}

void CalendarLayout::nextPage()
{
    // No range test here: on the last of 12 pages this asks for page 12, and staying in range is
    // left to the page change.
    setCurrentPage(currentPage() + 1);
    NotificationCenter::defaultCenter().post(DisplayItemCancelTitleEditRequestedNotification, senderOf(this));
}

void CalendarLayout::previousPage()
{
    setCurrentPage(currentPage() - 1);
    NotificationCenter::defaultCenter().post(DisplayItemCancelTitleEditRequestedNotification, senderOf(this));
}

void CalendarLayout::nextInterval()
{
    // Posted before the move, and also when there is no page to move to, so a running title edit
    // ends either way. nextPage posts after its move instead.
    NotificationCenter::defaultCenter().post(DisplayItemCancelTitleEditRequestedNotification, senderOf(this));
    if (currentPage() + 1 < layoutPageCount())
        setCurrentPage(currentPage() + 1);
}

void CalendarLayout::previousInterval()
{
    NotificationCenter::defaultCenter().post(DisplayItemCancelTitleEditRequestedNotification, senderOf(this));
    if (currentPage() - 1 >= 0)
        setCurrentPage(currentPage() - 1);
}

void CalendarLayout::calcStartDateForCurrentPage()
{
    const CalendarDate date = dateOfIntervalWithPageNumber(currentPage());
    // The pair encloses the whole update, so observers of the start date are told once the date,
    // the page object and the elements agree.
    willChangeValueForKey(CurrentPageStartDateKey);
    {
        // Makes didChangeValueForKey ignore the write below. Otherwise the date would be parsed
        // back from its text and the elements told twice, the first time before the current
        // interval page has been set.
        const QScopedValueRollback calculating(m_inCalcStartDate, true);
        const QString string = date.isNull() ? QString() : date.descriptionDateOnly();
        // Only a different text is written, so working the date out again after opening changes
        // nothing stored. A null date is kept as a null string.
        if (string != value(keys().currentPageStartDateString))
            setValue(keys().currentPageStartDateString, string);
    }
    m_runtimeCurrentPageStartDate = date;
    // Null when the date has no page object; the current interval page is then cleared rather than
    // left on the old one.
    LayoutIntervalPage *page = intervalPageForDate(date);
    if (currentIntervalPage() != page)
        setObjectForKey(page, CurrentIntervalPageKey);
    for (DisplayItem *item : displayItems())
        item->calendarLayoutCurrentPageStartDateChanged();
    didChangeValueForKey(CurrentPageStartDateKey);
    announceNavigation();
}

CalendarDate CalendarLayout::currentPageStartDate() const
{
    // The runtime date wins while it is set, so whatever changes the date must renew it. Next
    // comes the date of the current page number, and the stored text serves only when that number
    // has no date.
    if (!m_runtimeCurrentPageStartDate.isNull())
        return m_runtimeCurrentPageStartDate;
    const CalendarDate date = dateOfIntervalWithPageNumber(currentPage());
    return date.isNull() ? CalendarDate::dateWithDateOnlyString(value(keys().currentPageStartDateString)) : date;
}

CalendarDate CalendarLayout::currentPageEndDate() const
{
    const CalendarDate start = currentPageStartDate();
    return start.isNull() ? start : LayoutIntervalDates::intervalEnd(layoutInterval(), start);
}

// Interval pages ------------------------------------------------------------------------------

QList<LayoutIntervalPage *> CalendarLayout::layoutPages() const
{
    return objectsOfClass<LayoutIntervalPage>(objectsForKey(LayoutPagesKey));
}

LayoutIntervalPage *CalendarLayout::currentIntervalPage() const
{
    return dynamic_cast<LayoutIntervalPage *>(objectForKey(CurrentIntervalPageKey));
}

void CalendarLayout::generateIntervalPagesForCalendar(int mode)
{
    Q_UNUSED(mode);
    IntervalPageGenerator generator(*this);
    // Zero means every interval date had its page already, so observers need not hear anything.
    if (generator.generateMissingPages() == 0)
        return;
    // The count itself is not changed here. calcLayoutPageCount runs before the page objects
    // exist, so observers of the count are called again now that they do.
    willChangeValueForKey(keys().layoutPageCount.name());
    didChangeValueForKey(keys().layoutPageCount.name());
}

void CalendarLayout::addIntervalPage(LayoutIntervalPage *page)
{
    {
        // Keeps didChangeValueForKey from invalidating the whole catalogue for each new page; the
        // single add below keeps it current instead.
        const QScopedValueRollback adding(m_addingIntervalPage, true);
        addObjectForKey(page, LayoutPagesKey);
    }
    m_pageCatalogue.add(page);
}

void CalendarLayout::calendarDatesChanged(int mode)
{
    calcLayoutPageCount();
    // The pages are there before one is shown, so its elements hear of it.
    generateIntervalPagesForCalendar(mode);
    if (const std::optional<int> page = pageToShowAfterDatesChanged())
        setCurrentPage(*page);
    // Needed even when the page number stays: if the range now starts in March rather than
    // January, page 0 of a monthly layout is March, and the stored date and page object have to
    // follow.
    calcStartDateForCurrentPage();
    for (DisplayItem *item : displayItems())
        item->calendarDatesChanged(mode);
    needsDisplay();
}

CalendarDocument *CalendarLayout::document() const
{
    const Calendar *owner = calendar();
    // The calendar knows its document only through an interface, so the result is also null when
    // the document is of another class.
    return owner ? dynamic_cast<CalendarDocument *>(owner->document()) : nullptr;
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
    // Holds the layout's relation and those of all pages in one group, so that a single undo takes
    // the element off everywhere.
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
        // Leaving the pages one by one would otherwise let the element ask for a redraw each time.
        // The scope ends with this branch.
        const NestingCounter::Scope quiet = item->redraw().suppressingNeedsDisplay();
        for (LayoutIntervalPage *page : layoutPages())
            page->removeDisplayItemsObject(item);
        removeDisplayItemsObject(item);
    } else {
        if (LayoutIntervalPage *page = currentIntervalPage())
            page->removeDisplayItemsObject(item);
        // An element on pages 3 and 4 that is removed from 3 is still on 4, so it is kept.
        // Removing it from 4 as well leaves the list empty, and it is deleted below.
        if (!item->layoutPages().isEmpty())
            return;
    }
    // The store keeps the element until its deletion is undone or saved.
    managedObjectContext()->deleteObject(item);
}

QList<DisplayItem *> CalendarLayout::displayItemsOnPage(int page) const
{
    // Page objects are found by date, not by number, because numbers shift when the range or the
    // interval changes.
    const LayoutIntervalPage *intervalPage = intervalPageForDate(dateOfIntervalWithPageNumber(page));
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
    // all_of is true for an empty list, so without this test a layout without pages would claim to
    // show every element.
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
    m_intervals.generate();
    needsDisplay();
}

// Drawing ----------------------------------------------------------------------------------------

void CalendarLayout::setDrawingToTemplate(bool drawing, float scale)
{
    m_drawingState.setDrawingToTemplate(drawing, scale);
    // Asked for after the state is switched, so elements that consult drawingState() while
    // redrawing find the ordinary one.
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
    // Renewed on every call, while the queue may merge the notifications: three requests in one
    // turn leave the latest stamp but can lead to a single redraw.
    m_lastDisplayRequest = RedrawRequestClock::stamp();
    NotificationQueue::defaultQueue().enqueue(Notification(CalendarLayoutNeedsDisplayNotification, senderOf(this)),
                                              {NotificationQueue::CoalesceOnSender});
}

// Lifecycle and changes ---------------------------------------------------------------------------

void CalendarLayout::standardAwake()
{
    // Both callers set m_inAwakeMethods first; pageToShowAfterDatesChanged relies on it to open on
    // today's page.
    calendarDatesChanged(AnyChangeMode);
    // The callback captures `this`, so the registration must not outlast the layout. Its handle is
    // a member and goes with it.
    m_debugSignalObserver = NotificationCenter::defaultCenter().addObserver(
        Debug_CalendarLayoutSignal, nullptr, [this](const Notification &) {
            qCInfo(documentLog, "CalendarLayout debug_CalendarLayoutSignal: %p, %s", static_cast<const void *>(this),
                   qPrintable(description()));
        });
}

void CalendarLayout::awakeFromInsert()
{
    const QScopedValueRollback awaking(m_inAwakeMethods, true);
    OVManagedObject::awakeFromInsert();
    // Written past the undoable setters, so that a new layout does not start with undo steps for
    // its own defaults.
    setDecodedValue(keys().backgroundColor, QColor(Qt::white));
    setDecodedValue(keys().backgroundEndColor, QColor(Qt::black));
    setBackgroundImage(managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity));
    standardAwake();
}

void CalendarLayout::awakeFromFetch()
{
    const QScopedValueRollback awaking(m_inAwakeMethods, true);
    OVManagedObject::awakeFromFetch();
    // Has to come before standardAwake, which looks pages up in the catalogue and would otherwise
    // use entries from before the fetch.
    m_pageCatalogue.invalidate();
    standardAwake();
}

void CalendarLayout::willChangeValueForKey(const QString &key)
{
    // Undo and redo change the page without going through setCurrentPage.
    if (key == keys().currentPage.name() && !m_inSetCurrentPage) {
        // Runs before the change goes through, so this is still the page being left, and its
        // elements hear of it in time.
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
    // The two colours are watched under the key of their archive, "backgroundColorData" rather
    // than "backgroundColor", since that is the one a write goes to.
    const Attributes &attributes = keys();
    // A new layout may wake before it has a calendar, so its pages are counted when it gets one.
    // The null test skips the case where the calendar is taken away.
    if (key == CalendarKey) {
        // A loaded layout counted its pages on waking.
        if (isInserted() && calendar())
            calendarDatesChanged(AnyChangeMode);
    } else if (key == attributes.currentPageStartDateString.name()) {
        // Undo and redo put the date back without working it out; the
        // elements still learn of it.
        if (m_inCalcStartDate)
            return;
        // currentPageStartDate prefers this copy, so without renewing it the layout would go on
        // answering with the date from before the undo.
        m_runtimeCurrentPageStartDate = CalendarDate::dateWithDateOnlyString(value(attributes.currentPageStartDateString));
        for (DisplayItem *item : displayItems())
            item->calendarLayoutCurrentPageStartDateChanged();
    } else if (key == attributes.layoutInterval.name()) {
        // setLayoutInterval passes through here as well as undo, so the dates match the new
        // interval as soon as the value is stored.
        m_intervals.generate();
    } else if (key == attributes.backgroundColorMode.name() || key == attributes.backgroundColor.stored().name()
               || key == attributes.backgroundEndColor.stored().name() || key == attributes.backgroundColorAngle.name()
               || key == attributes.backgroundImageMode.name()) {
        // However the background changed (a setter, a binding, undo), it shows.
        needsDisplay();
    }
}

void CalendarLayout::didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects)
{
    OVManagedObject::didChangeValueForKey(key, kind, objects);
    // Covers pages that come or go in any way other than addIntervalPage, such as by undo; the
    // catalogue cannot tell which of its entries still hold.
    if (key == LayoutPagesKey && !m_addingIntervalPage)
        m_pageCatalogue.invalidate();
}

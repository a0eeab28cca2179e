#pragma once

#include "document/LayoutBackground.h"
#include "document/LayoutDictionaryForm.h"
#include "document/LayoutIntervals.h"
#include "document/LayoutPageCatalogue.h"
#include "elements/items/LayoutDrawingState.h"
#include "elements/items/ElementLayoutServices.h"
#include "model/ArchivedAttribute.h"
#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/CalendarImageOwner.h"
#include "model/CalendarLayoutServices.h"
#include "model/OVManagedObject.h"
#include "platform/notify/NotificationObserver.h"
#include "platform/print/PrintInfo.h"
#include "platform/values/CalendarDate.h"

#include <QColor>
#include <QMargins>
#include <QSizeF>
#include <QTransform>

#include <optional>

class Calendar;
class CalendarDocument;
class CalendarImage;
class DisplayItem;
class LayoutIntervalPage;
class QPainter;

// One page layout of a calendar: a design repeated on one page per month,
// week or day of the calendar's range. It has one paper size with margins, a
// zoom, a background, its own page set-up and the page elements placed on
// its interval pages. Its user-visible setters are each one named undo step;
// a change of the page's width or height makes its elements follow it.
class CalendarLayout : public OVManagedObject,
                       public CalendarLayoutServices,
                       public CalendarImageOwner,
                       public ElementLayoutServices
{
public:
    // Which pages an element is added to or removed from.
    enum class PageScope {
        CurrentPage,
        AllPages,
    };

    // The rows of the dictionary form first, in its order.
    struct Attributes : AttributeTable
    {
        using enum AttributeUse;
        Attribute<CalendarLayout, double> height{this, "height", &CalendarLayout::setHeight,
                                                 "CalendarLayoutHeightActionName", Copied};
        Attribute<CalendarLayout, int> layoutInterval{this, "layoutInterval", &CalendarLayout::setLayoutInterval,
                                                      "CalendarLayoutIntervalActionName", Copied};
        Attribute<CalendarLayout, QString> title{this, "title", &CalendarLayout::setTitle,
                                                 "CalendarLayoutChangeTitleActionName", Copied};
        Attribute<CalendarLayout, double> width{this, "width", &CalendarLayout::setWidth, "CalendarLayoutWidthActionName",
                                                Copied};
        Attribute<CalendarLayout, int> leftMargin{this, "leftMargin", &CalendarLayout::setLeftMargin,
                                                  "CalendarLayoutLeftMarginActionName", Copied};
        Attribute<CalendarLayout, int> rightMargin{this, "rightMargin", &CalendarLayout::setRightMargin,
                                                   "CalendarLayoutRightMarginActionName", Copied};
        Attribute<CalendarLayout, int> topMargin{this, "topMargin", &CalendarLayout::setTopMargin,
                                                 "CalendarLayoutTopMarginActionName", Copied};
        Attribute<CalendarLayout, int> bottomMargin{this, "bottomMargin", &CalendarLayout::setBottomMargin,
                                                    "CalendarLayoutBottomMarginActionName", Copied};
        Attribute<CalendarLayout, int> backgroundColorMode{this, "backgroundColorMode",
                                                           &CalendarLayout::setBackgroundColorMode,
                                                           "CalendarLayoutFillStyleActionName", Copied};
        ArchivedAttribute<CalendarLayout, QColor> backgroundColor{this, "backgroundColor", "backgroundColorData",
                                                                  &CalendarLayout::setBackgroundColor,
                                                                  "CalendarLayoutColorActionName", Copied,
                                                                  QColor(Qt::white)};
        ArchivedAttribute<CalendarLayout, QColor> backgroundEndColor{this, "backgroundEndColor", "backgroundEndColorData",
                                                                     &CalendarLayout::setBackgroundEndColor,
                                                                     "CalendarLayoutEndColorActionName", Copied,
                                                                     QColor(Qt::white)};
        Attribute<CalendarLayout, float> backgroundColorAngle{this, "backgroundColorAngle",
                                                              &CalendarLayout::setBackgroundColorAngle,
                                                              "CalendarLayoutGradientAngleActionName", Copied};
        // Invalid while none is stored: the document's own set-up then applies.
        ArchivedAttribute<CalendarLayout, PrintInfo> printInfo{this, "printInfo", "printInfoData",
                                                               &CalendarLayout::setPrintInfo, nullptr, Copied};
        Attribute<CalendarLayout, int> printStride{this, "printStride", &CalendarLayout::setPrintStride, nullptr, Copied};

        Attribute<CalendarLayout, int> backgroundImageMode{this, "backgroundImageMode",
                                                           &CalendarLayout::setBackgroundImageMode, nullptr};
        Attribute<CalendarLayout, int> currentPage{this, "currentPage"};
        Attribute<CalendarLayout, QString> currentPageStartDateString{this, "currentPageStartDateString"};
        Attribute<CalendarLayout, int> layoutPageCount{this, "layoutPageCount"};
        // The page view's zoom, in percent of actual size.
        Attribute<CalendarLayout, double> scale{this, "scale", &CalendarLayout::setScale, nullptr};
    };
    static const Attributes &keys();

    CalendarLayout();
    ~CalendarLayout() override;

    Calendar *calendar() const override;

    int layoutInterval() const override;
    // The pages are counted and made for the new interval, and today's page
    // is shown when there is one, else the page of the day shown before; one
    // named undo step. The pages of the old
    // interval stay, with their elements, for a change back. The interval
    // the layout has already changes nothing.
    void setLayoutInterval(int interval);
    QString defaultTitle() const override;
    QString title() const override;
    // Tells the layouts list at once, undone or not.
    void setTitle(const QString &title) override;

    // Page size and margins, in points ------------------------------------------
    double width() const { return value(keys().width); }
    double height() const { return value(keys().height); }
    // Each element follows the change by its autoresize flags.
    void setWidth(double width);
    void setHeight(double height);
    void adjustDisplayItemPositionWithNewWidth(float newWidth, float priorWidth);
    void adjustDisplayItemPositionWithNewHeight(float newHeight, float priorHeight);
    int leftMargin() const { return value(keys().leftMargin); }
    int rightMargin() const { return value(keys().rightMargin); }
    int topMargin() const { return value(keys().topMargin); }
    int bottomMargin() const { return value(keys().bottomMargin); }
    void setLeftMargin(int margin) { setUndoably(keys().leftMargin, margin); }
    void setRightMargin(int margin) { setUndoably(keys().rightMargin, margin); }
    void setTopMargin(int margin) { setUndoably(keys().topMargin, margin); }
    void setBottomMargin(int margin) { setUndoably(keys().bottomMargin, margin); }

    // Page set-up ----------------------------------------------------------------
    PrintInfo printInfo() const { return decodedValue(keys().printInfo); }
    void setPrintInfo(const PrintInfo &printInfo) override { setDecodedValue(keys().printInfo, printInfo); }
    QByteArray printInfoData() const { return value(keys().printInfo.stored()); }
    void setPrintInfoData(const QByteArray &data) { setValue(keys().printInfo.stored(), data); }
    // The layout's own set-up, else the document's.
    PrintInfo effectivePrintInfo() const;
    // Every n-th page is printed; the model's default while no count of 1 or
    // more is stored.
    int printStride() const;
    void setPrintStride(int stride) { setValue(keys().printStride, stride); }
    // Handling 0 takes the whole paper (and no margins), 1 what the printer
    // can print on (and its margins); any other value changes nothing. Each
    // change is an undo step of its own.
    void syncSizeToPaperSize(int handling) override;
    void syncMarginsToPaperMargins(int handling) override;
    // What those syncs would set: an empty size or nothing for a handling
    // that changes nothing (or a paper without the figure).
    QSizeF paperSizeForHandling(int handling) const;
    std::optional<QMargins> paperMarginsForHandling(int handling) const;
    void syncSizeToPage() { syncSizeToPaperSize(1); }
    void syncMarginsToPage() { syncMarginsToPaperMargins(1); }
    // Of the page set-up's paper, in points, as the inspectors show it.
    double paperWidth() const { return effectivePrintInfo().paperSize().width(); }
    double paperHeight() const { return effectivePrintInfo().paperSize().height(); }
    QString paperName() const { return effectivePrintInfo().paperName(); }
    // The paper's size in the user's display unit ("8.5 in × 11 in").
    QString paperSizeDescription() const;

    // Zoom ---------------------------------------------------------------------------
    double scale() const { return value(keys().scale); }
    // The elements' points are worked out again for the new zoom.
    void setScale(double scale);
    void calcDisplayItemBounds();
    bool canZoomIn() const;
    bool canZoomOut() const;
    void zoomIn();
    void zoomOut();
    // Page points are the scaled coordinates: the view applies the zoom.
    QTransform scaleAffineTransform() const { return QTransform(); }
    QTransform invertScaleAffineTransform() const { return QTransform(); }
    QPointF convertToScaledPoint(const QPointF &point) const override;
    QPointF convertFromScaledPoint(const QPointF &point) const override;
    double convertToScaledDelta(double delta) const override;

    // Background ---------------------------------------------------------------------
    int backgroundColorMode() const { return value(keys().backgroundColorMode); }
    void setBackgroundColorMode(int mode) { setUndoably(keys().backgroundColorMode, mode); }
    // White while nothing readable is stored; a new layout has a white start
    // and a black end.
    QColor backgroundColor() const { return decodedValue(keys().backgroundColor); }
    void setBackgroundColor(const QColor &color) { setUndoably(keys().backgroundColor, color); }
    QByteArray backgroundColorData() const { return archiveOrFallback(keys().backgroundColor); }
    void setBackgroundColorData(const QByteArray &data) { setValue(keys().backgroundColor.stored(), data); }
    QColor backgroundEndColor() const { return decodedValue(keys().backgroundEndColor); }
    void setBackgroundEndColor(const QColor &color) { setUndoably(keys().backgroundEndColor, color); }
    QByteArray backgroundEndColorData() const { return archiveOrFallback(keys().backgroundEndColor); }
    void setBackgroundEndColorData(const QByteArray &data) { setValue(keys().backgroundEndColor.stored(), data); }
    float backgroundColorAngle() const { return value(keys().backgroundColorAngle); }
    void setBackgroundColorAngle(float angle) { setUndoably(keys().backgroundColorAngle, angle); }
    int backgroundImageMode() const { return value(keys().backgroundImageMode); }
    void setBackgroundImageMode(int mode) { setValue(keys().backgroundImageMode, mode); }
    CalendarImage *backgroundImage() const;
    void setBackgroundImage(CalendarImage *image);
    // Puts the picture file at `path` in the background.
    void changePicture(const QString &path);
    LayoutBackground &background() { return m_background; }
    void drawBackgroundRect(QPainter &painter, const QRectF &pageRect, const QRectF &updateRect) const
    {
        m_background.draw(painter, pageRect, updateRect);
    }
    bool needsBackStopToDraw() const { return m_background.needsBackStopToDraw(); }

    // Pages -----------------------------------------------------------------------
    // One per month, week (from Sunday) or day the calendar's range touches,
    // numbered from 0; see LayoutIntervalDates. Counting them makes the
    // interval dates and names again.
    int layoutPageCount() const { return value(keys().layoutPageCount); }
    void calcLayoutPageCount();
    QList<CalendarDate> intervalDates() const { return m_intervals.dates().dates(); }
    QStringList intervalNames() const { return m_intervals.names(); }
    void generateIntervalNamesAndDates() { m_intervals.generate(); }
    QString nameOfInterval(int page) const { return m_intervals.nameOfInterval(page); }
    QString nameOfIntervalWithDate(const CalendarDate &date) const { return m_intervals.nameOfIntervalWithDate(date); }
    // Null outside 0 ... count - 1.
    CalendarDate dateOfIntervalWithPageNumber(int page) const { return m_intervals.dates().dateOfPage(page); }
    // The page whose interval holds the date; -1 outside the calendar's range.
    int pageNumberOfIntervalWithDate(const CalendarDate &date) const { return m_intervals.dates().pageOfDate(date); }

    // The current page ----------------------------------------------------------------
    int currentPage() const { return value(keys().currentPage); }
    // As one named undo step; see CurrentPageChange. Printing and export go
    // through OutputPageScope instead, which registers no undo step.
    void setCurrentPage(int page);
    // 0 ... count - 1; 0 without pages.
    int validatedCurrentPage(int page) const;
    // The page to show today (LayoutIntervalDates::pageForToday); none means
    // staying where the layout is.
    std::optional<int> layoutPageForToday() const;
    void goToPageForToday() override;
    // False (and no change) when the date has no page.
    bool goToPageForDate(const CalendarDate &date);
    // Each ends a running title edit. The pages move by one and stop at the
    // ends; the intervals check first and only move when there is a page.
    void nextPage();
    void previousPage();
    void nextInterval();
    void previousInterval();
    bool canGoToNextPage() const { return currentPage() < layoutPageCount() - 1; }
    bool canGoToPreviousPage() const { return currentPage() > 0; }
    // The current page's interval date, stored with the document; the
    // current interval page follows it and every element is told.
    void calcStartDateForCurrentPage();
    CalendarDate currentPageStartDate() const override;
    CalendarDate currentPageEndDate() const override;

    // Interval pages -------------------------------------------------------------------
    QList<LayoutIntervalPage *> layoutPages() const;
    LayoutIntervalPage *currentIntervalPage() const;
    // The page that starts on the day of `date`; null when there is none.
    LayoutIntervalPage *intervalPageForDate(const CalendarDate &date) const
    {
        return m_pageCatalogue.intervalPageForDate(date);
    }
    LayoutIntervalPage *intervalPageClosestToDate(const CalendarDate &date) const
    {
        return m_pageCatalogue.intervalPageClosestToDate(date);
    }
    void catalogIntervalPages() { m_pageCatalogue.catalogIntervalPages(); }
    // Makes a page for every interval date that has none (IntervalPageGenerator).
    void generateIntervalPagesForCalendar(int mode);
    // A page just made joins the layout.
    void addIntervalPage(LayoutIntervalPage *page);

    // Elements ----------------------------------------------------------------------
    // As one undo step: the element joins the layout and the pages.
    void addDisplayItemsObject(DisplayItem *item, PageScope pages);
    // From every page: the element goes. From the current page: it goes only
    // when no other page still shows it.
    void removeDisplayItemsObject(DisplayItem *item, PageScope pages);
    void addDisplayItemsObject(DisplayItem *item);
    void removeDisplayItemsObject(DisplayItem *item);
    QList<DisplayItem *> displayItems() const;
    // The elements on page `page`; none when that page was never made.
    QList<DisplayItem *> displayItemsOnPage(int page) const;
    QList<ManagedObject *> grids() const override;
    bool isDisplayItemShowingOnAllPages(const DisplayItem *item) const override;
    // The elements of the current page drawn again; every element's cache made again.
    void forceItemsToRedraw();
    void forceDisplayItemsToRecache();
    void setLockForAllItemsAfterTemplateCreation(bool lock);
    // The calendar's range changed, or the layout woke: the pages are counted
    // and the missing ones made, a current page the count leaves out makes
    // way for today's page (or the last), an opened document whose setting
    // asks for it shows today's page, the start date is worked out again and
    // every element is told.
    void calendarDatesChanged(int mode) override;
    // The names of the pages are made again; every element is told.
    void calendarIntervalNamesChanged() override;

    // Dictionary form, for templates (LayoutDictionaryForm) ----------------------------
    QVariantMap dictionaryRepresentationForTemplate(LayoutDictionaryPurpose purpose) const
    {
        return LayoutDictionaryForm::dictionary(*this, purpose);
    }
    QVariantMap dictionaryRepresentation() const { return dictionaryRepresentationForTemplate(LayoutDictionaryPurpose::General); }
    // Each answers what is wrong with a refused dictionary; empty when it was taken.
    QString setFromDictionaryRepresentation(const QVariantMap &dictionary)
    {
        return LayoutDictionaryForm::read(*this, dictionary);
    }
    QString applyDictionaryRepToCurrentPage(const QVariantMap &dictionary)
    {
        return LayoutDictionaryForm::applyToCurrentPage(*this, dictionary);
    }

    // Drawing state --------------------------------------------------------------------
    const LayoutDrawingState &drawingState() const override { return m_drawingState; }
    void setCalendarPrinting(bool printing) { m_drawingState.setCalendarPrinting(printing); }
    void setExportingCalendarToImage(bool exporting) { m_drawingState.setExportingCalendarToImage(exporting); }
    // Leaving either special drawing redraws the current page's elements.
    void setDrawingToTemplate(bool drawing, float scale);
    void setDrawingToWeb(bool drawing, float scale);
    float finalScalingAmount() const override { return m_drawingState.finalScalingAmount(scale()); }
    void toggleShadowDrawing() { m_drawingState.toggleShadowDrawing(); }

    // Asks for a redraw of the page, coalesced with other requests of this turn.
    void needsDisplay() override;
    // When the page was last asked for (RedrawRequestClock).
    quint64 lastDisplayRequest() const { return m_lastDisplayRequest; }

    void awakeFromInsert() override;
    void awakeFromFetch() override;
    // Also the current page, brought into range; a value that is no number
    // is refused.
    bool validateValueForKey(QVariant &value, const QString &key) override;
    void willChangeValueForKey(const QString &key) override;
    void didChangeValueForKey(const QString &key) override;
    void didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects) override;
    using OVManagedObject::willChangeValueForKey;

private:
    friend class CurrentPageChange;
    friend class LayoutDictionaryForm;

    template<class Adjust>
    void setPageExtent(const Attribute<CalendarLayout, double> &row, double extent, Adjust adjust);
    void standardAwake();
    // The document of the layout's calendar, when it has one.
    CalendarDocument *document() const;
    // Today's page (or the last) for a current page the count leaves out;
    // today's page for a document that opens on it; else none.
    std::optional<int> pageToShowAfterDatesChanged() const;
    void announceNavigation();

    LayoutBackground m_background{*this};
    LayoutDrawingState m_drawingState;
    LayoutIntervals m_intervals{*this};
    LayoutPageCatalogue m_pageCatalogue{*this};
    CalendarDate m_runtimeCurrentPageStartDate;
    quint64 m_lastDisplayRequest = 0;
    bool m_inAwakeMethods = false;
    bool m_inSetCurrentPage = false;
    bool m_inCalcStartDate = false;
    bool m_addingIntervalPage = false;
    NotificationObserver m_debugSignalObserver;
};

#pragma once

#include "elements/items/DisplayItem.h"
#include "grids/GridContextMenu.h"
#include "grids/GridDaySelection.h"
#include "grids/GridDayLayoutSets.h"
#include "grids/GridDayShapes.h"
#include "grids/GridDayStyles.h"
#include "grids/GridDimensionsLookup.h"
#include "grids/GridDisplayRecord.h"
#include "grids/GridDrawnEdges.h"
#include "grids/GridEditMenu.h"
#include "grids/GridEventEditing.h"
#include "grids/GridEventSelection.h"
#include "grids/GridHitTesting.h"
#include "grids/GridEditedStyles.h"
#include "grids/GridMasterStyles.h"
#include "grids/GridPageChange.h"
#include "grids/GridRuntimeFlags.h"
#include "grids/GridSelection.h"
#include "grids/GridShownMonth.h"
#include "grids/GridStyleCommands.h"
#include "grids/GridStyleTransfer.h"
#include "grids/GridWeekDayCatalogue.h"
#include "grids/GridWeekDaySet.h"
#include "grids/EditedGridPart.h"
#include "grids/mouse/GridClicks.h"
#include "grids/mouse/GridExternalDrop.h"
#include "model/CalendarGridServices.h"
#include "model/ComputedAttribute.h"
#include "model/DisplayStyleGridServices.h"
#include "model/DisplayStyleParent.h"

class DayLayout;
class DisplayStyle;
class Event;
class GridDimensions;
class GridPageView;
class GridWeekDay;
struct GridMouseEvent;

// A date-grid page element (entity "Grid"): the month grid and the mini
// calendar (told apart by gridType), the week grid and the day grid. Besides
// the element's own it keeps its display options, the rules of the month it
// shows, seven week-day columns, custom column and row sizes, four master
// display styles and four sets of per-date day layouts.
//
// The grid's parts each have a class of their own, held here: its week days
// (GridWeekDaySet) and their column order (GridWeekDayCatalogue), its size
// records by month (GridDimensionsLookup), its masters (GridMasterStyles) and
// day layouts (GridDayLayoutSets), its cells (GridDayShapes) and selection
// (GridSelection); its dictionary form is GridDictionaryForm and its looks
// GridAppearance. The month it shows is GridShownMonth's, what its page
// changes do to its day layouts GridPageChange's, and the bulk changes of its
// per-day styles GridDayStyles'. The styles the inspector edits are
// GridEditedStyles' (the calendar-wide transfers GridStyleTransfer's),
// the edit and contextual menus GridEditMenu's and GridContextMenu's. Inside
// the grid, days are selected through GridDaySelection, events through
// GridEventSelection and edited through GridEventEditing, the mouse is
// GridClicks' and the font and colour commands GridStyleCommands'. The grid
// keeps the program's names for them as forwarders.
//
// The display-option setters are each one named undo step of the grid's
// own; the setters of the month shown only name the step the store records,
// bracketed by the page-change hooks (PageMovingChange). Neither registers
// anything while a runtime flag is set (GridRuntimeFlags) or the grid's
// registration is suppressed.
class Grid : public DisplayItem,
             public DisplayStyleParent,
             public DisplayStyleGridServices,
             public CalendarGridServices
{
public:
    // What gridType says, for a month grid's entity; week and day grids are
    // entities of their own.
    enum GridType {
        MonthGridType = 0,
        MiniCalendarType = 1,
    };
    enum StartMode {
        // The page's month moved by startOffset months.
        PageMonthStart = 0,
        // The month of the grid's own start date.
        OwnDateStart = 1,
    };

    // The grid's rows after the element's, in the order of its dictionary form.
    struct Attributes : DisplayItem::Attributes
    {
        using enum AttributeUse;
        // Set once by the kind that makes the grid; no undo step.
        Attribute<Grid, int> gridType{this, "gridType", &Grid::setGridType, nullptr, Copied};
        Attribute<Grid, float> horizSpacing{this, "horizSpacing", &Grid::setHorizSpacing, "GridChangeSpacingActionName",
                                            Copied | Appearance};
        Attribute<Grid, bool> showNonIntervalDays{this, "showNonIntervalDays", &Grid::setShowNonIntervalDays,
                                                  "GridToggleNonIntervalDaysActionName", Copied | Appearance};
        Attribute<Grid, bool> showNonIntervalEvents{this, "showNonIntervalEvents", &Grid::setShowNonIntervalEvents,
                                                    "GridToggleNonIntervalEventsActionName", Copied | Appearance};
        // "%Y%m%d".
        Attribute<Grid, QString> startDateString{this, "startDateString", &Grid::setStartDateString, nullptr, Copied};
        Attribute<Grid, int> startMode{this, "startMode", &Grid::setStartMode, "GridChangeStartModeActionName", Copied};
        // Missing reads as none.
        Attribute<Grid, int> startOffset{this, "startOffset", &Grid::setStartOffset, "GridChangeStartOffsetActionName",
                                         Copied | DefaultWhenNull};
        Attribute<Grid, float> vertSpacing{this, "vertSpacing", &Grid::setVertSpacing, "GridChangeSpacingActionName",
                                           Copied | Appearance};
        Attribute<Grid, bool> showEvents{this, "showEvents", &Grid::setShowEvents, "GridToggleEventsActionName",
                                         Copied | Appearance};
        Attribute<Grid, bool> showTitle{this, "showTitle", &Grid::setShowTitle, "GridToggleTitleActionName",
                                        Copied | Appearance};
        Attribute<Grid, bool> showDayNames{this, "showDayNames", &Grid::setShowDayNames, "GridToggleDayNamesActionName",
                                           Copied | Appearance};
        // The start date as documents from before the string form kept it.
        Attribute<Grid, QByteArray> startDateData{this, "startDateData"};
        // The day startDateString holds.
        ComputedAttribute<Grid, CalendarDate> startDate{this, "startDate", &Grid::setStartDate,
                                                        "GridChangeStartDateActionName"};
    };
    static const Attributes &keys();
    // The grid's own keys, written besides the element's.
    static const QStringList &copyKeys();
    static const QStringList &appearanceCopyKeys();

    Grid();
    ~Grid() override;

    // Display options ---------------------------------------------------------------
    int gridType() const { return value(keys().gridType); }
    void setGridType(int type) { setValue(keys().gridType, type); }
    // A mini calendar names its columns by their first letter.
    bool abbreviateWeekDayName() const { return gridType() == MiniCalendarType; }
    // The gaps between columns and between week rows, in points.
    float horizSpacing() const { return value(keys().horizSpacing); }
    void setHorizSpacing(float spacing) { setUndoably(keys().horizSpacing, spacing); }
    float vertSpacing() const { return value(keys().vertSpacing); }
    void setVertSpacing(float spacing) { setUndoably(keys().vertSpacing, spacing); }
    // The days of the first and last week outside the interval, and their events.
    bool showNonIntervalDays() const { return value(keys().showNonIntervalDays); }
    void setShowNonIntervalDays(bool show) { setUndoably(keys().showNonIntervalDays, show); }
    bool showNonIntervalEvents() const { return value(keys().showNonIntervalEvents); }
    void setShowNonIntervalEvents(bool show) { setUndoably(keys().showNonIntervalEvents, show); }
    bool showEvents() const { return value(keys().showEvents); }
    void setShowEvents(bool show) { setUndoably(keys().showEvents, show); }
    bool showTitle() const { return value(keys().showTitle); }
    void setShowTitle(bool show) { setUndoably(keys().showTitle, show); }
    bool showDayNames() const { return value(keys().showDayNames); }
    void setShowDayNames(bool show) { setUndoably(keys().showDayNames, show); }

    // The month shown -------------------------------------------------------------
    // One of StartMode.
    int startMode() const { return value(keys().startMode); }
    void setStartMode(int mode);
    // Months, may be negative.
    int startOffset() const { return value(keys().startOffset); }
    void setStartOffset(int offset);
    QString startDateString() const { return value(keys().startDateString); }
    void setStartDateString(const QString &string) { setValue(keys().startDateString, string); }
    // For OwnDateStart; see GridShownMonth::startDate().
    CalendarDate startDate() const { return m_shownMonth.startDate(); }
    // Keeps the day only.
    void setStartDate(const CalendarDate &date);
    // An old document's archived start instant becomes its day string, once.
    bool fixDateBoundaries504() { return m_shownMonth.startDay().fixDateBoundaries504("Grid::fixDateBoundaries504"); }
    GridShownMonth &shownMonth() { return m_shownMonth; }
    const GridShownMonth &shownMonth() const { return m_shownMonth; }

    // Dates ------------------------------------------------------------------------------
    // The first and the last day of the page on show; null off a layout.
    CalendarDate pageStartDate() const;
    CalendarDate pageEndDate() const;
    // The interval shown and the dates drawn: the page's first day for the
    // base grid. The month grid answers its month and whole weeks
    // (GridShownMonth).
    virtual CalendarDate gridDate() const { return pageStartDate(); }
    virtual CalendarDate gridEndDate() const { return gridDate(); }
    virtual CalendarDate gridDrawingStartDate() const { return gridDate(); }
    virtual CalendarDate gridDrawingEndDate() const { return gridDate(); }
    CalendarDate titleCalendarDate() const override { return gridDate(); }

    // What the kinds answer ------------------------------------------------------------
    bool isGrid() const override { return true; }
    virtual bool hasWeekRows() const { return false; }
    virtual bool hasDayColumns() const { return false; }
    // Week rows of the current interval, and at most.
    virtual int weekCount() const { return 0; }
    virtual int maxWeekCount() const { return 0; }
    virtual QString intervalName() const { return {}; }
    virtual bool dateInInterval(const CalendarDate &) const { return true; }
    // Where the cells go: the element's rectangle inset by 6 points on every side.
    virtual QRectF gridRect() const;
    bool validateValueForKey(QVariant &value, const QString &key) override;
    // Also answers "startDate": the stored start day (none without one).
    QVariant valueForKey(const QString &key) const override;

    // Week days ------------------------------------------------------------------------
    GridWeekDaySet &weekDays() { return m_weekDays; }
    const GridWeekDaySet &weekDays() const { return m_weekDays; }
    QList<GridWeekDay *> internal_days() const { return m_weekDays.days(); }
    void addDaysObject(GridWeekDay *day) { m_weekDays.add(day); }
    void removeDaysObject(GridWeekDay *day) { m_weekDays.remove(day); }
    // The columns in order from the start day; built on first use.
    const GridWeekDayCatalogue &weekDayCatalogue() const;
    void catalogGridWeekDays();
    int dayCount() const { return weekDayCatalogue().dayCount(); }
    int weekStartDay() const { return weekDayCatalogue().weekStartDayOfWeek(); }
    // The nearest date after (before) `date` on a shown day of the week.
    CalendarDate nextVisibleCalendarDateAfterDate(const CalendarDate &date) const
    {
        return weekDayCatalogue().nextVisibleCalendarDateAfterDate(date);
    }
    CalendarDate priorVisibleCalendarDateBeforeDate(const CalendarDate &date) const
    {
        return weekDayCatalogue().priorVisibleCalendarDateBeforeDate(date);
    }
    // The columns of day names over the cells: the shown week days in
    // order from the start day; a kind showing one day has that day's alone.
    virtual int columnCount() const { return dayCount(); }
    // The week day over `column`; null outside the columns.
    virtual GridWeekDay *weekDayOfColumn(int column) const { return weekDayCatalogue().shownWeekDay(column); }
    // The date a column's day-name layout is filed under, counted from the
    // drawing start date `start` (GridWeekDayCatalogue::dateOfColumn).
    virtual CalendarDate dateOfColumn(int column, const CalendarDate &start) const
    {
        return weekDayCatalogue().dateOfColumn(column, start);
    }
    // The name over column `column`; null outside the columns.
    QString weekDayNameForGridDay(int column) const;
    // That name centred and cut at its end when it does not fit, in the text
    // font and colour of `style` (the day-name master's when null).
    AttributedString attributedDayNameForGridDay(int column, const DisplayStyle *style) const;
    // The day-name layout of the column, by its date (dateOfColumn).
    DayLayout *dayNameLayoutForGridDay(int column, const CalendarDate &start, WhenMissing missing,
                                       WhenStyleless styleless);
    // The column's own day-name style, found without making anything.
    DisplayStyle *dayNameDisplayStyleForGridDay(int column, const CalendarDate &start);
    // A week day was shown, hidden or renamed; one was made the first column.
    void weekDayShownChange(GridWeekDay *day);
    void weekDayBecameStartDay(GridWeekDay *day);
    void syncWeekDayNames(WeekDayNameSource source) { m_weekDays.syncNames(source); }
    // The calendar's week-day names were replaced.
    void syncWeekDayNames() override { syncWeekDayNames(WeekDayNameSource::Calendar); }
    void calendarIntervalNamesChanged() override;

    // Custom sizes -------------------------------------------------------------------------
    // The column record; every grid has one.
    GridDimensions *calendarDimensions() const;
    void setCalendarDimensions(GridDimensions *dimensions);
    GridDimensionsLookup &dimensionsLookup() { return m_dimensions; }
    QList<GridDimensions *> internal_intervalDimensions() const { return m_dimensions.records(); }
    // The row record of the month that begins on `date`.
    GridDimensions *intervalDimensionsForDate(const CalendarDate &date, WhenMissing missing = WhenMissing::Create)
    {
        return m_dimensions.recordForDate(date, missing);
    }
    // That record if the month has one; nothing is made.
    GridDimensions *existingIntervalDimensionsForDate(const CalendarDate &date) const
    {
        return m_dimensions.existingRecordForDate(date);
    }
    void addIntervalDimensionsObject(GridDimensions *dimensions) { m_dimensions.add(dimensions); }
    void removeIntervalDimensionsObject(GridDimensions *dimensions) { m_dimensions.remove(dimensions); }

    // Masters and day layouts ---------------------------------------------------------------
    GridMasterStyles &masterStyles() { return m_masters; }
    const GridMasterStyles &masterStyles() const { return m_masters; }
    DisplayStyle *masterInIntervalDisplayStyle() const { return m_masters.master(GridCellKind::InInterval); }
    DisplayStyle *masterOutOfIntervalDisplayStyle() const { return m_masters.master(GridCellKind::OutOfInterval); }
    DisplayStyle *masterTitleDisplayStyle() const { return m_masters.master(GridCellKind::Title); }
    DisplayStyle *masterDayNameDisplayStyle() const { return m_masters.master(GridCellKind::DayName); }
    GridDayLayoutSets &dayLayouts() { return m_dayLayouts; }
    const GridDayLayoutSets &dayLayouts() const { return m_dayLayouts; }
    // The layout of the day of `date`, in the set of the kind its place in
    // the interval gives; with `missing` Create it is made, and given a copy
    // of its master as its own style, when it has none.
    DayLayout *dayLayoutForDate(const CalendarDate &date, WhenMissing missing);
    DayLayout *dayLayoutForDate(const CalendarDate &date, WhenMissing missing, WhenStyleless styleless);
    // The same for the title (by the drawing start date) and the day names;
    // a null date is logged.
    DayLayout *titleLayoutForDate(const CalendarDate &date, WhenMissing missing, WhenStyleless styleless);
    DayLayout *dayNameLayoutForDate(const CalendarDate &date, WhenMissing missing, WhenStyleless styleless);
    // The own style of the day-name layout of `date`, else the style the
    // inspector edits for it on the current page, if either.
    DisplayStyle *dayNameDisplayStyleForDate(const CalendarDate &date);
    // The kind of the day cell of `date`: in or out of the interval.
    GridCellKind dayCellKind(const CalendarDate &date) const
    {
        return dateInInterval(date) ? GridCellKind::InInterval : GridCellKind::OutOfInterval;
    }
    // The style a cell of the kind on `date` draws with: its day layout's
    // own, else the kind's master. Nothing is made.
    DisplayStyle *cellDisplayStyle(GridCellKind kind, const CalendarDate &date) const;
    void dayLayoutNeedsDisplay(DayLayout *) { needsDisplay(); }
    GridDayStyles &dayStyles() { return m_dayStyles; }
    void applyMasterDisplayStyleToEntireCalendar(int part) { m_dayStyles.applyMasterDisplayStyleToEntireCalendar(part); }

    // A month's bands ----------------------------------------------------------------------
    // The title band and the day-name cells (one per shown column) of the
    // last layout of the cells; none for kinds without them. The month grid
    // lays them out with its cells.
    virtual QRectF monthGridTitleRect() const { return {}; }
    virtual QList<QRectF> monthGridDayNameRects() const { return {}; }

    // Working state ------------------------------------------------------------------------
    GridRuntimeFlags &runtimeFlags() { return m_runtimeFlags; }
    const GridRuntimeFlags &runtimeFlags() const { return m_runtimeFlags; }
    GridSelection &selection() { return m_selection; }
    const GridSelection &selection() const { return m_selection; }
    GridDrawnEdges &drawnEdges() { return m_drawnEdges; }
    const GridDrawnEdges &drawnEdges() const { return m_drawnEdges; }
    // What the last pass drew, for hit tests and the selections.
    GridDisplayRecord &displayRecord() { return m_displayRecord; }
    const GridDisplayRecord &displayRecord() const { return m_displayRecord; }
    // The selected days, and as the styles to edit their own styles with a
    // temporary style for each kind of style-less day
    // (GridEditedStyles); selecting days drops the selected events.
    void setSelectedDayLayouts(const QSet<DayLayout *> &layouts);
    void clearSelectedDays();
    // The days, what the inspector edits for the page, and the events.
    void clearAllSelections();
    void deferredSelectionOfPasteddEvents(const QList<ManagedObject *> &events) { setGridSelectedEvents(events); }
    // What lies under a point of the grid (GridHitTesting); a page point
    // is the grid's through convertPointFromLayout.
    CalendarDate dateForPoint(const GridPoint &point) { return GridHitTesting::dateForPoint(*this, point); }
    ManagedObject *eventAtPoint(const GridPoint &point) { return GridHitTesting::eventAtPoint(*this, point); }

    // Events shown ---------------------------------------------------------------------------
    // The event whose title is edited in place in a cell (GridEventEditing):
    // it is laid out but not drawn. Null when none is.
    const Event *eventWithTitleBeingEdited() const;
    bool isEventBeingEdited(const Event &event) const { return &event == eventWithTitleBeingEdited(); }
    // Whether `event` is dragged to another day; kinds with event drags answer.
    virtual bool isDraggingEvent(const Event &) const { return false; }
    // The rings round the selected events the last pass drew, over the
    // cached drawing (GridSelectionDrawing).
    void drawSelectedEventPaths(QPainter &painter) const;
    // The outline round the selected days' cells, on the page.
    QPainterPath animatedSelectionPath() const override;
    // The cells of the drawn dates, built on first use by the kind; a kind
    // whose layout can change behind their back drops them first.
    virtual const GridDayShapes &dayShapes();
    GridDayShapes &dayShapeCache() { return m_dayShapes; }
    // The cells as the last pass left them, not built when there are none.
    const GridDayShapes &dayShapeCache() const { return m_dayShapes; }
    virtual void buildDayShapes();
    virtual void invalidateDayShapes() { m_dayShapes.invalidate(); }
    // Drops everything worked out from the stored values.
    void cleanUpGridInstanceVars();

    // Drags the mouse starts ------------------------------------------------------------------
    // A press on a gap between rows or columns: a double click spaces them
    // evenly again, any other press starts dragging the gap on the view's
    // GridDragDriver. Answers whether the press was on a gap; kinds without
    // rows and columns have none.
    virtual bool didDragSeparatorWithEvent(const GridMouseEvent &, GridPageView &) { return false; }
    // A press on a day's number, or on the movable picture of a selected
    // day, starts dragging it on the view's GridDragDriver (GridDayParts).
    // Answers whether it did; when not, the view's read-out is cleared.
    bool didDragDayPartWithEvent(const GridMouseEvent &event, GridPageView &view);

    // Picture files dragged from outside (GridExternalDrop) -------------------------------------
    // Where a drop would land; the drawing overlay tints it.
    const GridExternalDragTarget &externalDragTarget() const { return m_externalDragTarget; }
    void setExternalDragTarget(const GridExternalDragTarget &target);
    // The page view's drags, with the pointer on the page: a picture file
    // aims at what lies under it, anything else at nothing.
    // Told without a point, a picture aims at the whole element.
    void dragEnteredWithObject(const ExternalDrag &drag) override;
    void dragUpdatedWithObject(const ExternalDrag &drag) override;
    void dragExited() override;
    void performDragWithObject(const ExternalDrag &drag) override;
    void concludeDrag() override;

    // Lifecycle ------------------------------------------------------------------------------
    // Seven week days, Sunday first and starting the week, and the column record.
    void awakeFromInsert() override;
    void awakeFromFetch() override;
    // The four masters (the title's with the title's font and colour) and
    // the column record, when missing; then the current page's day layouts.
    void setupAfterInsert() override;
    void setupAppearanceAfterInsert() override;
    void setFactoryAppearance() override;
    void restoreToDefaultAppearance() override;

    // Dictionary form ------------------------------------------------------------------------
    // The element's, with the grid's related objects under "relationships":
    // everything in the full form, the week days, the column record and the
    // masters in the appearance form.
    QVariantMap dictionaryRepresentation() const override;
    QVariantMap defaultAppearanceDictionary() const override;
    void setFromDictionaryRepresentation(const QVariantMap &dictionary) override;
    void setRelationshipsFromDictionaryRep(const QVariantMap &relationships) override;

    // Changes ----------------------------------------------------------------------------------
    // Not while a runtime flag is set.
    bool registersOwnUndo() const override;
    void didChangeValueForKey(const QString &key) override;
    void didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects) override;
    // The element's redraw, with new cells.
    void needsDisplay() override;
    // New cells, then the element's size.
    void setWidth(float width) override;
    void setHeight(float height) override;

    // What the layout and the calendar tell it ----------------------------------------------------
    void calendarLayoutDateChanged() override;
    // The selections belong to the page left; what the inspector edits is
    // set up for the new one.
    void calendarLayoutCurrentPageStartDateChanged() override;
    void calendarEventsChanged() override;
    // See GridPageChange.
    void prePageChange() override { m_pageChange.prePageChange(); }
    void postPageChange() override { m_pageChange.postPageChange(); }
    void preUndoMgrPageChange() override { clearAllSelections(); }

    // What the inspector edits, and the menus -------------------------------------------------------
    GridEditedStyles &inspectionStyles() { return m_inspection; }
    const GridEditedStyles &inspectionStyles() const { return m_inspection; }
    // For what the front inspector edits (EditedGridPart::current()).
    void setupCurrentIntervalInspectionDisplayStyles() { m_inspection.setUp(EditedGridPart::current()); }
    QList<DisplayStyle *> inspectorTargetedMasterDisplayStyles() const
    {
        return m_inspection.targetedStyles(EditedGridPart::current());
    }
    void inspectedElementsChanged() { m_inspection.inspectedElementsChanged(); }
    void applyGridElementStyleToEntireCalendar(int part) { GridStyleTransfer(*this).applyToEntireCalendar(part); }
    void applyGridElementStyleFromCalendar(int part) { GridStyleTransfer(*this).applyFromCalendar(part); }
    void tempDisplayStyleChangedKey(DisplayStyle *style, const QString &key, int type) override
    {
        m_inspection.temporaryStyleChanged(*style, key, type);
    }
    GridEditMenu editMenu() { return GridEditMenu(*this); }
    GridContextMenu contextMenu() { return GridContextMenu(*this); }

    // Days, events and the mouse inside the grid -----------------------------------------------------
    GridDaySelection daySelection() { return GridDaySelection(*this); }
    // The go-to-date commands select a date's day.
    void selectDate(const CalendarDate &date, SelectionChange change) { daySelection().selectDate(date, change); }
    GridEventSelection &eventSelection() { return m_eventSelection; }
    const GridEventSelection &eventSelection() const { return m_eventSelection; }
    QList<ManagedObject *> gridSelectedEvents() const { return m_eventSelection.events(); }
    bool hasGridSelectedEvents() const { return !m_eventSelection.isEmpty(); }
    void setGridSelectedEvents(const QList<ManagedObject *> &events) { m_eventSelection.setEvents(events); }
    void clearGridSelectedEvents() { m_eventSelection.clear(); }
    void selectEvent(ManagedObject *event, SelectionChange change) override
    {
        m_eventSelection.selectEvent(event, change);
    }
    void unselectEvent(ManagedObject *event) override { m_eventSelection.unselectEvent(event); }
    bool eventOccursOnGrid(const Event &event) const { return m_eventSelection.eventOccursOnGrid(event); }
    // The element's, then the selected events this pass did not draw are let go.
    void postdraw(QPainter &painter, ElementSelection selection) override;
    // What the last pass drew moves with the element: the events' outlines,
    // and the cells' rectangles while days are selected (their outline).
    void offset(const QPointF &delta) override;
    // A grid let go of clears its selections.
    void wasSelected(ElementSelection selection) override
    {
        if (selection == ElementSelection::Unselected)
            clearAllSelections();
    }
    GridEventEditing eventEditing() { return GridEventEditing(*this); }
    // A press the page view hands on (GridClicks): the drags below first,
    // then clicks on events, which the kinds take, then clicks on cells,
    // which kinds with bands take there first.
    using DisplayItem::handleMouseDown;
    bool handleMouseDown(const GridMouseEvent &event, ElementSelection alreadySelected, GridPageView &view)
    {
        return GridClicks(*this).handleMouseDown(event, alreadySelected, view);
    }
    virtual bool didClickGridElementWithEvent(const GridMouseEvent &event, GridPageView &view)
    {
        return GridClicks(*this).didClickGridElementWithEvent(event, view);
    }
    virtual bool didClickCalendarEventWithEvent(const GridMouseEvent &, GridPageView &) { return false; }
    // The font, colour and alignment commands (GridStyleCommands); the
    // colour changes the element's own first.
    GridStyleCommands styleCommands() { return GridStyleCommands(*this); }
    std::optional<QFont> font() const override;
    QColor color() const override;
    void changeFontTo(const QFont &font) override { styleCommands().changeFontTo(font); }
    void changeColor(const QColor &color) override;
    void setTextAlignment(TextAlignment alignment) override;

    // What the grid's styles ask ---------------------------------------------------------------
    // The title and day-name cells have no day number and a rectangular frame.
    bool displayStyleCanEditDayNumber(DisplayStyle *style) override;
    bool displayStyleCanEditImage(DisplayStyle *) override { return true; }
    bool displayStyleFrameCanBeNonRectangular(DisplayStyle *style) override;
    void displayStyleNeedsDisplay(DisplayStyle *) override { needsDisplay(); }
    void displayStyleNeedsUIUpdate(DisplayStyle *) override { redraw().needsUIUpdate(); }
    std::optional<QColor> tileDisplayStyleNeedsTitleColor(const DisplayStyle *style) const override;
    std::optional<QFont> tileDisplayStyleNeedsTitleFont(const DisplayStyle *style) const override;
    void tileDisplayStyleTextColorChanged(const QColor &color) override;
    void tileDisplayStyleFontChanged(const QFont &font) override;
    void dayNameDisplayStyleFontChanged(const QFont &font) override;
    void rippleMasterDisplayStyle(DisplayStyle *style, const QVariant &value, const QString &key) override
    {
        m_dayStyles.rippleMasterDisplayStyle(style, value, key);
    }
    void rippleMasterDisplayStyle(DisplayStyle *style, const QVariantMap &calendarImageChange) override
    {
        m_dayStyles.rippleMasterDisplayStyle(style, calendarImageChange);
    }

private:
    void reactToChange(const QString &key);
    // The title's attribute at its first character; nothing for an empty title.
    template<class T>
    std::optional<T> titleAttributeAtStart(const QString &name) const;
    // Over the whole title; nothing for an empty one.
    void setTitleAttribute(const QVariant &value, const QString &name);
    bool isTitleOrDayNameStyle(const DisplayStyle *style) const;

    GridRuntimeFlags m_runtimeFlags;
    GridWeekDaySet m_weekDays{*this};
    mutable std::optional<GridWeekDayCatalogue> m_weekDayCatalogue;
    GridDimensionsLookup m_dimensions{*this};
    GridMasterStyles m_masters{*this};
    GridDayLayoutSets m_dayLayouts{*this};
    GridDayStyles m_dayStyles{*this};
    GridEditedStyles m_inspection{*this};
    GridShownMonth m_shownMonth{*this};
    GridPageChange m_pageChange{*this};
    GridDayShapes m_dayShapes;
    GridSelection m_selection;
    GridEventSelection m_eventSelection{*this};
    GridDrawnEdges m_drawnEdges;
    GridDisplayRecord m_displayRecord;
    GridExternalDragTarget m_externalDragTarget;
};

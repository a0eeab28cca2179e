/*
 * Shows the arranged events as table rows and keeps three things in step with them: the selection,
 * which is copied both ways between table and document under one guard flag; the column widths,
 * which are fitted again when the list's width or its content changes; and the selection's bands,
 * which are painted here beneath cells whose own highlight is transparent. Commands, keys and the
 * contextual menu act through the controller and the document, mostly on the document's selected
 * events rather than on table indexes.
 */
#include "editing/eventlist/EventTableView.h"

#include "document/CalendarDocument.h"
#include "document/EventBulkChange.h"
#include "editing/EditingConstants.h"
#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventColumnWidths.h"
#include "editing/eventlist/EventDateDelegate.h"
#include "editing/eventlist/EventListFilter.h"
#include "editing/eventlist/EventTableColumns.h"
#include "editing/eventlist/EventTableHeader.h"
#include "editing/eventlist/EventTitleDelegate.h"
#include "editing/eventlist/WidestCell.h"
#include "elements/tokens/PanelServices.h"
#include "model/Event.h"
#include "platform/commands/CommandRouter.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "widgets/fontcolor/FontAndColorPanels.h"

#include <QApplication>
#include <QBitArray>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace {

// A double click below the rows makes its event once the click is handled.
constexpr int NewEventDelayMs = 50;
// The letters of a title a narrow list still shows, before an ellipsis.
constexpr int TitleLeastLetters = 3;

// The grey has the colour's perceived brightness and its alpha: pure blue (0, 0, 255) becomes 255
// * 5 / 32 = 39 in each channel.
QColor greyed(const QColor &color)
{
    const int grey = qGray(color.rgb());
    return QColor(grey, grey, grey, color.alpha());
}

void showInspectorEventPane()
{
    if (PanelServices *inspectors = PanelServices::current())
        inspectors->goToPaneTab(EventInspectorPane, CurrentInspectorTab, InspectorShow::IfVisible);
}

} // namespace

// Drawing stays off for as long as this object lives; the view counts its suppressions, so these
// objects may nest.
EventTableView::DrawingSuppression::DrawingSuppression(EventTableView &view)
    : m_view(&view)
{
    view.suppressDrawing();
}

EventTableView::DrawingSuppression::~DrawingSuppression()
{
    if (m_view)
        m_view->unsuppressDrawing();
}

// The end delegate takes its widths from the start delegate, so both date columns work with one
// shared EventDateWidths. This needs m_startDelegate to be declared, and so initialised, before
// m_endDelegate.
EventTableView::EventTableView(CalendarEventArrayController &controller, QWidget *parent)
    : QTableView(parent)
    , m_controller(controller)
    , m_titleDelegate(new EventTitleDelegate(this))
    , m_startDelegate(new EventDateDelegate(std::make_shared<EventDateWidths>(), this))
    , m_endDelegate(new EventDateDelegate(m_startDelegate->widths(), this))
    , m_pictureChange(controller.document())
{
    // Sized before the rows come: sizing the sections of a document's
    // hundred thousand rows would go through each of them.
    auto *header = new EventTableHeader(this);
    header->setHighlightSections(true);
    setHorizontalHeader(header);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setModel(&controller);
    setItemDelegateForColumn(CalendarEventArrayController::TitleColumn, m_titleDelegate);
    setItemDelegateForColumn(CalendarEventArrayController::StartDateColumn, m_startDelegate);
    setItemDelegateForColumn(CalendarEventArrayController::EndDateColumn, m_endDelegate);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(SelectedClicked | EditKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSectionsClickable(true);
    showSortedColumn();
    // The table draws the selection itself, under the cells.
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Highlight, Qt::transparent);
    setPalette(palette);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, &m_controller,
            [this](int column, Qt::SortOrder order) { m_controller.sort(column, order); });
    connect(header, &EventTableHeader::sectionsSetByHand, this, [this] {
        // What the user set becomes the base of later fits, together with the list width it was
        // set for. Noting that width as fitted keeps a following fit at the same width from
        // running again over unchanged content.
        m_setColumns = SetColumns{columnWidths(), viewport()->width()};
        m_fittedListWidth = m_setColumns->listWidth;
        Q_EMIT columnWidthsSet();
    });

    // A new arrangement can put other events in the same rows, so what the delegates keep is
    // dropped first, and the table's selection, which goes by row, is then rebuilt from the
    // document's, which goes by event.
    connect(&m_controller, &CalendarEventArrayController::arranged, this, [this] {
        m_titleDelegate->resetEventImages();
        m_startDelegate->resetDateStrings();
        m_endDelegate->resetDateStrings();
        showDocumentSelection();
    });
    connect(&m_controller, &QAbstractItemModel::rowsInserted, this, &EventTableView::showDocumentSelection);
    // A list that came empty is fitted to its first rows, not left with the
    // widths it had without any.
    connect(&m_controller, &CalendarEventArrayController::arranged, this, &EventTableView::fitColumnsToNewContent);
    connect(&m_controller, &QAbstractItemModel::modelReset, this, &EventTableView::fitColumnsToNewContent);
    connect(&m_controller, &QAbstractItemModel::rowsInserted, this, &EventTableView::fitColumnsToNewContent);
    connect(&m_controller, &QAbstractItemModel::rowsRemoved, this, &EventTableView::fitColumnsToNewContent);
    connect(&m_controller, &QAbstractItemModel::dataChanged, this, &EventTableView::fitColumnsToNewContent);
    connect(&m_controller.document(), &CalendarDocument::eventSelectionChanged, this,
            &EventTableView::showDocumentSelection);
    showDocumentSelection();
    addCommands();
}

EventTableView::~EventTableView() = default;

void EventTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Fitted at once, not through the timer that content changes use, so the columns follow the
    // list's edge while it is dragged.
    fitColumnsToWidth();
}

// The order is title, start, end by logical column, whatever order the user has dragged the
// columns into; SetColumns and the fit index the array that way.
std::array<int, 3> EventTableView::columnWidths() const
{
    using Columns = CalendarEventArrayController;
    const QHeaderView *header = horizontalHeader();
    return {header->sectionSize(Columns::TitleColumn), header->sectionSize(Columns::StartDateColumn),
            header->sectionSize(Columns::EndDateColumn)};
}

bool EventTableView::restoreColumns(const QByteArray &archive, std::optional<int> setForListWidth)
{
    if (!EventTableColumns::restoreColumnStatesFromArchive(*this, archive))
        return false;
    const std::array<int, 3> widths = columnWidths();
    // Without a recorded list width the columns are taken to have filled their list exactly:
    // widths of 120, 90 and 90 count as set for 300, and a list 400 wide then has 100 more to
    // share out.
    m_setColumns = SetColumns{widths, setForListWidth.value_or(widths[0] + widths[1] + widths[2])};
    // No viewport has this width, so the fit below cannot return early, even if the list's width
    // was fitted before.
    m_fittedListWidth = -1;
    fitColumnsToWidth();
    return true;
}

std::optional<int> EventTableView::columnsSetForListWidth() const
{
    return m_setColumns ? std::optional<int>(m_setColumns->listWidth) : std::nullopt;
}

// Many signals give one fit: the first sets the pending flag and starts a timer of no delay, and
// those that come before it fires only clear m_contentFitted. Rows inserted in a hundred batches
// are thus measured once, when control is back in the event loop.
void EventTableView::fitColumnsToNewContent()
{
    m_contentFitted = false;
    if (std::exchange(m_contentFitPending, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_contentFitPending = false;
        fitColumnsToWidth();
    });
}

// Starts from the widths set by hand or restored, or else from the least widths, and has
// EventColumnWidths share out the difference between the present list width and the one those
// widths belong to. Starting from that base each time, not from the last result, keeps narrowing
// and widening the list from wearing the user's proportions away.
void EventTableView::fitColumnsToWidth()
{
    QHeaderView *header = horizontalHeader();
    const int listWidth = viewport()->width();
    // Both must hold to skip the work: the same width with new content, or the same content at a
    // new width, needs a fit.
    if (!model() || (listWidth == m_fittedListWidth && m_contentFitted))
        return;
    using Columns = CalendarEventArrayController;
    // Gives the view its final style and font before anything is measured; a view not yet shown
    // may not have them.
    ensurePolished();
    const QList<int> rows = rowsToMeasure();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const auto cells = [&](int column, const std::function<int(const QModelIndex &)> &width) {
        return WidestCell(rows, [this, column, width](int row) { return width(model()->index(row, column)); });
    };
    const auto sizeHint = [&](int column) {
        return cells(column, [this, &option](const QModelIndex &index) {
            return itemDelegateForIndex(index)->sizeHint(option, index).width();
        });
    };
    const auto shortForm = [&](int column, const EventDateDelegate *dates) {
        return cells(column, [dates, &option](const QModelIndex &index) { return dates->shortFormWidth(option, index); });
    };
    WidestCell titles = sizeHint(Columns::TitleColumn);
    WidestCell starts = sizeHint(Columns::StartDateColumn);
    WidestCell ends = sizeHint(Columns::EndDateColumn);
    WidestCell shortStarts = shortForm(Columns::StartDateColumn, m_startDelegate);
    WidestCell shortEnds = shortForm(Columns::EndDateColumn, m_endDelegate);
    // The functions refer to the local WidestCell objects, which in turn use the local option, so
    // the widths built from them must not outlive this call.
    const auto upTo = [](WidestCell &content) { return [&content](int bound) { return content.upTo(bound); }; };
    const auto minimum = [header](int section) {
        return std::max(header->minimumSectionSize(), header->sectionSizeHint(section));
    };
    // The title gives up the width of its header's label before the dates
    // give up their short forms with their times: it keeps its icon and a
    // title's first letters.
    const int titleLeast = std::max(header->minimumSectionSize(),
                                    std::min(minimum(Columns::TitleColumn),
                                             EventTitleDelegate::TextInset + TitleLeastLetters * fontMetrics().averageCharWidth()));
    const std::array<int, 3> least{titleLeast, minimum(Columns::StartDateColumn), minimum(Columns::EndDateColumn)};
    // With nothing set, the base is the least widths and their sum: everything the list has beyond
    // the least is then there to share.
    const SetColumns from = m_setColumns.value_or(SetColumns{least, least[0] + least[1] + least[2]});
    EventColumnWidths widths{
        {from.widths[0], upTo(titles), least[0]},
        {from.widths[1], upTo(starts), least[1], upTo(shortStarts)},
        {from.widths[2], upTo(ends), least[2], upTo(shortEnds)},
    };
    // The difference may be negative: columns set for a list of 300 have 100 to gain in one of 400
    // and 50 to give up in one of 250.
    widths.share(listWidth - from.listWidth);
    // These resizes come outside the header's mouse handlers, so it does not report them as set by
    // hand and m_setColumns keeps its base.
    header->resizeSection(Columns::TitleColumn, widths.title.width);
    header->resizeSection(Columns::StartDateColumn, widths.start.width);
    header->resizeSection(Columns::EndDateColumn, widths.end.width);
    m_fittedListWidth = listWidth;
    m_contentFitted = true;
}

// Picks the rows whose cells stand for the column: those in sight from the top down, then rows
// alternately above and below them, until the header's precision is reached. With rows 10 to 12 in
// sight and a precision of 5, they are 10, 11, 12, 9 and 13. A precision of 0 gives the rows in
// sight alone, and -1 is never reached, so it gives every row.
QList<int> EventTableView::rowsToMeasure() const
{
    const int count = model()->rowCount();
    const int precision = horizontalHeader()->resizeContentsPrecision();
    // rowAt gives -1 where there is no row, as in an empty list; the count then makes the bottom
    // -1 and no row is taken.
    const int top = std::max(0, rowAt(0));
    const int lastInSight = rowAt(viewport()->height());
    // A hidden view has no rows in sight to go by, and a short list ends above the viewport's
    // lower edge; both run to the last row.
    const int bottom = !isVisible() || lastInSight < 0 ? count - 1 : lastInSight;
    QList<int> rows;
    for (int row = top; row <= bottom; ++row) {
        rows.append(row);
        if (rows.size() == precision)
            return rows;
    }
    if (precision == 0)
        return rows;
    for (int above = top - 1, below = bottom + 1; (above >= 0 || below < count) && rows.size() != precision;) {
        if (above >= 0)
            rows.append(above--);
        if (below < count && rows.size() != precision)
            rows.append(below++);
    }
    return rows;
}

void EventTableView::showSortedColumn()
{
    // The rows are in that order already: nothing to sort again.
    const QSignalBlocker quiet(horizontalHeader());
    const std::optional<CalendarEventArrayController::SortedColumn> sorted = m_controller.sortedColumn();
    // Section -1 shows no indicator on any column.
    horizontalHeader()->setSortIndicator(sorted ? sorted->column : -1,
                                         sorted ? sorted->order : Qt::AscendingOrder);
}

// Registers the actions by name, each with its test for being enabled. The selection is read when
// a test or an action runs, not here, and the lambdas hold the controller and the document by
// reference, so both must live as long as the commands can be called.
void EventTableView::addCommands()
{
    CalendarEventArrayController &list = m_controller;
    CalendarDocument &document = m_controller.document();
    const auto anySelected = [&document] { return !document.selectedEvents().isEmpty(); };
    m_commands.add(QStringLiteral("cut:"), [&list] { list.cut(); }, anySelected);
    m_commands.add(QStringLiteral("copy:"), [&list] { list.copy(); }, anySelected);
    m_commands.add(QStringLiteral("paste:"), [&list] { list.paste(); }, [&list] { return list.canPaste(); });
    m_commands.add(QStringLiteral("delete:"), [&list] { list.deleteSelection(); }, anySelected);
    m_commands.add(QStringLiteral("selectAll:"), [this] { selectAll(); });
    // The panels' choices go to the selected events' titles.
    FontAndColorPanels &panels = FontAndColorPanels::shared();
    m_commands.add(QStringLiteral("changeFont:"),
                   [&document, &panels] { document.setFontOfEvents(panels.selectedFont(), document.selectedEvents()); },
                   anySelected);
    m_commands.add(QStringLiteral("changeColor:"), [&document, &panels] {
        EventBulkChange::apply(EventBulkChange::setColor(panels.selectedColor()), document.selectedEvents());
    }, anySelected);
    m_commands.add(QStringLiteral("toggleTypeOfEvents:"),
                   [&document] { document.toggleTypeOfEvents(document.selectedEvents()); }, anySelected);
    // Always enabled, as with no event selected it works on the page's background; the title is
    // asked for at each validation because it changes with the selection.
    m_commands.addValidated(QStringLiteral("changePicture:"), [this] { m_pictureChange.changePicture(); },
                            [this] { return CommandState{true, m_pictureChange.menuTitle(), {}}; });
    for (const auto &[name, alignment] : {std::pair{"alignLeft:", TextAlignment::Left},
                                          std::pair{"alignRight:", TextAlignment::Right},
                                          std::pair{"alignCenter:", TextAlignment::Center},
                                          std::pair{"alignJustified:", TextAlignment::Justified}}) {
        // The command keeps a copy of its own, since the list of pairs is gone by the time it
        // runs.
        const TextAlignment chosen = alignment;
        m_commands.add(QLatin1String(name), [&document, chosen] {
            document.setTextAlignmentOfEvents(chosen, document.selectedEvents());
        }, anySelected);
    }
}

// Selection ----------------------------------------------------------------------------

void EventTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    viewport()->update();
    // The table is being set from the document, or is already telling it: writing back here would
    // replace the document's selection with a half-built one or go round in a circle.
    if (m_showingDocumentSelection)
        return;
    QModelIndexList rows = selectionModel()->selectedRows();
    // The selection model promises no row order, so the rows are sorted to hand the events over
    // from top to bottom.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QList<ManagedObject *> events;
    events.reserve(rows.size());
    for (const QModelIndex &row : std::as_const(rows))
        events.append(m_controller.eventAt(row.row()));
    // The document tells the grids; the list itself is no undo step.
    const QScopedValueRollback showing(m_showingDocumentSelection, true);
    // The document answers with eventSelectionChanged, which calls showDocumentSelection; the flag
    // set above makes that return at once and leaves the user's selection as it is.
    m_controller.document().setSelectedEvents(events);
}

void EventTableView::showDocumentSelection()
{
    if (m_showingDocumentSelection)
        return;
    const QScopedValueRollback showing(m_showingDocumentSelection, true);
    // One range a run of rows: a range a row makes the selection model
    // compare every range with every other when thousands are selected.
    // Each row is looked up in the document's selection by its address.
    const CalendarDocument &document = m_controller.document();
    const QList<Event *> &rows = m_controller.arrangedObjects();
    const auto isSelected = [&document, &rows](int row) { return document.isEventSelected(rows[row]); };
    const int lastColumn = m_controller.columnCount() - 1;
    QItemSelection selection;
    for (int row = 0; row < rows.size(); ++row) {
        if (!isSelected(row))
            continue;
        const int first = row;
        // Runs on to the last row of the block, and the outer loop goes on after it: with rows 2,
        // 3, 4 and 7 selected, the ranges are 2 to 4 and 7 alone.
        while (row + 1 < rows.size() && isSelected(row + 1))
            ++row;
        selection.append(QItemSelectionRange(m_controller.index(first, 0), m_controller.index(row, lastColumn)));
    }
    // One call replaces the old selection, so events no longer selected in the document lose their
    // rows too.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves only the current cell, from which the arrow keys go on; without it the ranges
    // just selected could change.
    if (!selection.isEmpty())
        selectionModel()->setCurrentIndex(selection.first().topLeft(), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

// Mouse and keys ---------------------------------------------------------------------------

void EventTableView::mousePressEvent(QMouseEvent *event)
{
    // Read before the base class handles the press, so that it is the row that lay under the
    // mouse, whatever the handling changes.
    const int row = rowAt(event->position().toPoint().y());
    QTableView::mousePressEvent(event);
    if (row >= 0 && event->button() == Qt::LeftButton)
        showInspectorEventPane();
}

void EventTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0) {
        // The base class is not called for a click below the rows. With this view as the timer's
        // context, the signal is dropped if the view is gone before the delay ends.
        QTimer::singleShot(NewEventDelayMs, this, &EventTableView::newEventRequested);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    showInspectorEventPane();
    goToPageOfRow(row);
}

void EventTableView::goToPageOfRow(int row)
{
    // Whether the page was found is not looked at: a double click stays silent where goToEvent
    // shows an alert.
    if (const Event *event = m_controller.eventAt(row))
        m_controller.document().pageNavigation().goToPageForDate(event->startDate());
}

void EventTableView::keyPressEvent(QKeyEvent *event)
{
    // The keypad's own modifier is masked out, so its Home, End and Delete work like the main
    // ones.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // While a title is edited these keys belong to the editor, and with a modifier they go to the
    // table's usual handling.
    if (modifiers == Qt::NoModifier && state() != EditingState) {
        switch (event->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // The key is used up even when nothing can be removed, so the base class never sees
            // it.
            if (m_controller.canRemove())
                m_controller.remove();
            return;
        case Qt::Key_Home:
            // Home and End only scroll; the base class would move the current cell and the
            // selection with it.
            scrollHomeTop();
            return;
        case Qt::Key_End:
            scrollEndBottom();
            return;
        default:
            break;
        }
    }
    // A copy, because the base class can change the document's selection through selectionChanged
    // before the two are compared below.
    const QList<ManagedObject *> before = m_controller.document().selectedEvents();
    QTableView::keyPressEvent(event);
    // Rows chosen with the keys bring the event pane forward, as a click does.
    const QList<ManagedObject *> chosen = m_controller.document().selectedEvents();
    if (!chosen.isEmpty() && chosen != before)
        showInspectorEventPane();
}

void EventTableView::scrollHomeTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void EventTableView::scrollEndBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void EventTableView::goToEvent()
{
    const QList<ManagedObject *> selected = m_controller.document().selectedEvents();
    // value(0) is null for an empty selection, and the cast keeps it null, so one test covers no
    // event and an object that is no Event.
    const auto *event = dynamic_cast<const Event *>(selected.value(0));
    if (!event || event->startDate().isNull())
        return;
    // Only a date that has no page to go to leads on to the alert.
    if (m_controller.document().pageNavigation().goToPageForDate(event->startDate()))
        return;
    AlertRequest alert;
    alert.messageText = stringWithFormat(ovString(QStringLiteral("CouldNotShowEventTitle")), {event->title()});
    alert.informativeText = ovString(QStringLiteral("CouldNotShowEventMsg"));
    alert.buttons = {ovString(QStringLiteral("OK"))};
    alert.window = window();
    Prompter::current().runAlert(alert);
}

// Contextual menu ---------------------------------------------------------------------------

std::unique_ptr<QMenu> EventTableView::menuForPoint(const QPoint &point)
{
    const int row = rowAt(point.y());
    // A click outside the selection selects its row alone, while one inside keeps all the selected
    // rows. This must come before the count below: selectRow reaches the document through
    // selectionChanged, and the entries' titles and actions go by the document's selection.
    if (row >= 0 && !selectionModel()->isRowSelected(row, {}))
        selectRow(row);
    auto menu = std::make_unique<QMenu>();
    CalendarDocument &document = m_controller.document();
    const qsizetype selectedCount = document.selectedEvents().size();
    // The entries on the selection speak of all the events they act on.
    const auto forSelected = [selectedCount](const char *oneKey, const char *severalKey) {
        return ovString(QLatin1String(selectedCount > 1 ? severalKey : oneKey));
    };
    bool editGroup = false;
    if (row >= 0) {
        menu->addAction(forSelected("CutEventMenuItem", "CutEventsMenuItem"), this, [this] { m_controller.cut(); });
        menu->addAction(forSelected("CopyEventMenuItem", "CopyEventsMenuItem"), this, [this] { m_controller.copy(); });
        editGroup = true;
    }
    if (m_controller.canPaste()) {
        menu->addAction(ovString(QStringLiteral("PasteEventMenuItem")), this, [this] { m_controller.paste(); });
        editGroup = true;
    }
    if (row >= 0)
        menu->addAction(forSelected("DeleteEventMenuItem", "DeleteEventsMenuItem"), this,
                        [this] { m_controller.deleteSelection(); });
    // The separator comes only after an entry: below the rows with nothing to paste, the menu
    // would otherwise begin with a line.
    if (editGroup)
        menu->addSeparator();
    if (m_controller.rowCount() > 0) {
        menu->addAction(ovString(QStringLiteral("SelectAllMenuItem")), this, [this] { selectAll(); });
        menu->addSeparator();
    }
    const int shown = CalendarEventArrayController::shownEventTypes();
    for (const auto &[bit, key] : {std::pair{int(EventListFilter::Occurrences), "ShowRecurringEventsMenuItem"},
                                   std::pair{int(EventListFilter::DetachedOccurrences), "ShowDetachedEventsMenuItem"}}) {
        QAction *kind = menu->addAction(ovString(QLatin1String(key)), this,
                                        [this, bit = bit] { m_controller.toggleEventType(bit); });
        kind->setCheckable(true);
        // Each entry tests its own bit: a mask of 3 checks the recurring entry (3 & 2) and leaves
        // the detached one (3 & 4 = 0) unchecked.
        kind->setChecked(shown & bit);
    }
    menu->addSeparator();
    menu->addAction(ovString(QStringLiteral("NewEventMenuItem")), this, &EventTableView::newEventRequested);
    if (row >= 0 && selectedCount == 1)
        menu->addAction(ovString(QStringLiteral("GoToEventMenuItem")), this, &EventTableView::goToEvent);
    if (row >= 0) {
        const auto *first = dynamic_cast<const Event *>(document.selectedEvents().value(0));
        // A single event's title names the type it would change to; several may be of both types,
        // so theirs names only the toggle.
        const QString title = selectedCount > 1 ? ovString(QStringLiteral("ToggleEventTypes"))
            : first && first->allDay()          ? ovString(QStringLiteral("EventSetToTimed"))
                                                : ovString(QStringLiteral("EventSetToAllDay"));
        menu->addAction(title, this, [&document] { document.toggleTypeOfEvents(document.selectedEvents()); });
        addDefaultLookEntry(*menu);
    }
    return menu;
}

void EventTableView::addDefaultLookEntry(QMenu &menu)
{
    if (!m_windowCommands)
        return;
    // The window gives the default look to the events of the view with the
    // keyboard, and names the entry after them: the table takes it first.
    setFocus(Qt::PopupFocusReason);
    const CommandState state = m_windowCommands->validate(SetElementToDefaultAppearanceAction);
    const QString title = state.title.value_or(ovString(QStringLiteral("SetGenericElementToDefaultAppearanceMenuTitle")));
    QAction *entry = menu.addAction(title, this, [this] {
        // Focus is taken again because it can have moved while the menu was open, and the command
        // acts on the view that has it.
        setFocus(Qt::PopupFocusReason);
        m_windowCommands->perform(SetElementToDefaultAppearanceAction);
    });
    entry->setEnabled(state.enabled);
}

void EventTableView::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu = menuForPoint(event->pos());
    // exec returns only when the menu has closed, so the menu can be owned here and deleted at the
    // end of the call.
    menu->exec(event->globalPos());
}

// Drawing --------------------------------------------------------------------------------

void EventTableView::suppressDrawing()
{
    // Only the first of nested suppressions shows the spinner; later ones just raise the count.
    if (m_suppressDrawing++ > 0)
        return;
    if (!m_spinner) {
        m_spinner = new QProgressBar(viewport());
        // An empty range makes the bar a busy indicator, with no progress to report.
        m_spinner->setRange(0, 0);
        m_spinner->setTextVisible(false);
        m_spinner->setFixedSize(64, 12);
    }
    const QRect visible = viewport()->rect();
    m_spinner->move(visible.center() - QPoint(m_spinner->width() / 2, m_spinner->height() / 2));
    m_spinner->show();
    viewport()->update();
}

void EventTableView::unsuppressDrawing()
{
    // A call without a matching suppression is ignored, so the count never falls below 0. From 2
    // the count goes to 1 and drawing stays off; from 1 it goes to 0 and the rows come back.
    if (m_suppressDrawing == 0 || --m_suppressDrawing > 0)
        return;
    if (m_spinner)
        m_spinner->hide();
    viewport()->update();
}

bool EventTableView::isFirstResponderAndKey() const
{
    const QWidget *focus = QApplication::focusWidget();
    // A title's editor is a child of the table, so the selection keeps its active colours while
    // one is typed in.
    const bool ours = focus && (focus == this || isAncestorOf(focus));
    return ours && window()->isActiveWindow();
}

QList<QRect> EventTableView::selectionBands() const
{
    // Read from the selection's ranges: asked row by row, thousands of
    // selected rows (a whole import) cost their square at every paint.
    const int rowCount = model() ? model()->rowCount() : 0;
    const int lastColumn = model() ? model()->columnCount() - 1 : -1;
    QBitArray selected(rowCount);
    // Only ranges that span every column count as selected rows; fill leaves out its end position,
    // hence the bottom plus one.
    for (const QItemSelectionRange &range : selectionModel()->selection())
        if (range.left() == 0 && range.right() == lastColumn && range.bottom() < rowCount)
            selected.fill(true, range.top(), range.bottom() + 1);
    QList<QRect> bands;
    const int width = viewport()->width();
    for (int row = 0; row < rowCount; ++row) {
        if (!selected.testBit(row))
            continue;
        const int first = row;
        while (row + 1 < rowCount && selected.testBit(row + 1))
            ++row;
        // Neighbouring rows make one band, so its gradient runs over the whole block: rows 2 to 4
        // at 20 pixels each, unscrolled, give a band from 40 to 100.
        const int top = rowViewportPosition(first);
        const int bottom = rowViewportPosition(row) + rowHeight(row);
        bands.append(QRect(0, top, width, bottom - top));
    }
    return bands;
}

void EventTableView::drawSelectionHighlight(QPainter &painter) const
{
    // Asked of the application, since this view's own palette has a transparent highlight, set in
    // the constructor.
    QColor base = QApplication::palette(this).color(QPalette::Active, QPalette::Highlight).toRgb();
    float h = 0;
    float s = 0;
    float v = 0;
    float a = 0;
    base.getHsvF(&h, &s, &v, &a);
    QColor top = QColor::fromHsvF(h, std::max(s - 0.12f, 0.0f), std::min(v + 0.3f, 1.0f), a);
    // Below a saturation of 0.04 the colour is as good as grey and is kept so, as adding 0.12
    // would tint it. A saturation and value of 0.6 each give 0.48 and 0.9 at the top, 0.72 and
    // 0.555 at the bottom.
    QColor bottom = QColor::fromHsvF(h, s > 0.04f ? std::min(s + 0.12f, 1.0f) : 0.0f, std::max(v - 0.045f, 0.0f), a);
    if (!isFirstResponderAndKey()) {
        base = greyed(base);
        top = greyed(top);
        bottom = greyed(bottom);
    }
    for (const QRect &band : selectionBands()) {
        if (!band.intersects(viewport()->rect()))
            continue;
        // The first pixel row has the plain highlight colour, as an edge; the gradient fills the
        // rest.
        const QRect line(band.left(), band.top(), band.width(), 1);
        painter.fillRect(line, base);
        const QRect rest = band.adjusted(0, 1, 0, 0);
        // QRect's bottom is the last row inside it, so the gradient's end lies one further, at the
        // band's true edge.
        QLinearGradient gradient(0, rest.top(), 0, rest.bottom() + 1);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        painter.fillRect(rest, gradient);
    }
}

void EventTableView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (isDrawingSuppressed()) {
        // The whole viewport is cleared, not just the exposed part, so no old rows stay visible
        // around the spinner.
        painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
        return;
    }
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    drawSelectionHighlight(painter);
    // The base class opens its own painter on the viewport, and a widget takes one at a time. It
    // paints the cells last, over the bands.
    painter.end();
    QTableView::paintEvent(event);
}

// The highlight follows the keyboard and the active window.
void EventTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    viewport()->update();
}

void EventTableView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

bool EventTableView::event(QEvent *event)
{
    // The bands turn grey in an inactive window, so a change of activation needs a repaint even
    // though no row has changed.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        viewport()->update();
    return QTableView::event(event);
}

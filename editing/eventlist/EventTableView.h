#pragma once

#include "editing/eventlist/EventListPictureChange.h"
#include "platform/commands/CommandTable.h"

#include <QPointer>
#include <QTableView>

#include <array>
#include <optional>

class CalendarEventArrayController;
class CommandRouter;
class EventDateDelegate;
class EventTitleDelegate;
class QMenu;
class QProgressBar;

// The table of the event list. A click on a row, or rows chosen with the
// keys, bring the inspector's event pane forward; a double click on a row goes to the event's page, one below
// the rows makes a new event. Delete and Backspace without modifiers remove
// the selected events; Home and End scroll to the ends. Its selection is the
// document's: it follows the grids and the grids follow it.
//
// The selection is drawn by the table itself: per run of selected rows a
// vertical gradient from the palette's highlight colour under a 1-point line,
// grey unless the table has the keyboard in the active window.
//
// The columns share the list's width as EventColumnWidths says: the dates'
// short forms first, then the title, then the dates' full forms with the
// times. They are fitted whenever the list's width changes and whenever rows
// come, go or change, once the turn's changes are in. Until the user gives a
// column a width or place on the header, every fit shares the whole width
// from the columns' least widths, so the list reads the same at a width
// however it came to it (a document opened, the list opened again, a divider
// dragged). Widths the user set stay as set at the list's width they were set
// for, and a fit shares only the change from it; the document keeps them
// (restoreColumns). Where the width is short, the title gives up the room of
// its header's label before the dates give up their short forms with times.
class EventTableView : public QTableView, public CommandResponder
{
    Q_OBJECT
public:
    explicit EventTableView(CalendarEventArrayController &controller, QWidget *parent = nullptr);
    ~EventTableView() override;

    CalendarEventArrayController &controller() const { return m_controller; }
    EventTitleDelegate *titleDelegate() const { return m_titleDelegate; }
    EventDateDelegate *startDateDelegate() const { return m_startDelegate; }

    // While one lives the rows are not drawn and a spinner turns: for changes
    // of many events. They nest; the last to go shows the rows again.
    class [[nodiscard]] DrawingSuppression
    {
    public:
        explicit DrawingSuppression(EventTableView &view);
        ~DrawingSuppression();
        DrawingSuppression(const DrawingSuppression &) = delete;
        DrawingSuppression &operator=(const DrawingSuppression &) = delete;

    private:
        QPointer<EventTableView> m_view;
    };
    DrawingSuppression suppressingDrawing() { return DrawingSuppression(*this); }
    bool isDrawingSuppressed() const { return m_suppressDrawing > 0; }

    // The commands of the table and its contextual menu.
    void scrollHomeTop();
    void scrollEndBottom();
    // The first selected event's page; a sheet says so when no page shows it.
    void goToEvent();
    // Built anew for each click at `point` (in the viewport).
    std::unique_ptr<QMenu> menuForPoint(const QPoint &point);

    // Cut, copy, paste, delete and select all of the selected events, their
    // alignment and their all-day state, while the table has the keyboard.
    const CommandTable &commands() const override { return m_commands; }

    // The window's commands, for the menu's entries that are the window's
    // own on the events of the view with the keyboard (the default look).
    void setWindowCommands(const CommandRouter *commands) { m_windowCommands = commands; }

    // The run of selected rows' bands as drawn: for tests.
    QList<QRect> selectionBands() const;

    // The columns' order and widths as the document keeps them, and the
    // list's width they were set for (none: the sum of the widths, as an
    // older document leaves it). Answers whether anything was restored.
    bool restoreColumns(const QByteArray &archive, std::optional<int> setForListWidth);
    // The list's width the columns were last set for by hand or restored;
    // none while they are fitted from their least widths.
    std::optional<int> columnsSetForListWidth() const;

Q_SIGNALS:
    // A double click below the rows, a moment after it (the click's own
    // handling ends first); the window makes the event.
    void newEventRequested();
    // A column was given a width or place by hand: the columns to keep.
    void columnWidthsSet();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void showDocumentSelection();
    // The header's arrow on the column the document's order sorts by first.
    void showSortedColumn();
    void drawSelectionHighlight(QPainter &painter) const;
    bool isFirstResponderAndKey() const;
    void suppressDrawing();
    void unsuppressDrawing();
    void goToPageOfRow(int row);
    void addCommands();
    void addDefaultLookEntry(QMenu &menu);
    // The columns take up the width the list has.
    void fitColumnsToWidth();
    // The rows changed: the columns are fitted again once at the turn's end.
    void fitColumnsToNewContent();
    // The rows whose cells a fit measures, as Qt's own fitting takes them:
    // those in sight, then in turn those above and below, up to the header's
    // precision (a thousand unless set otherwise).
    QList<int> rowsToMeasure() const;

    // The widths the user last gave the columns, in column order, and the
    // list's width they were given for.
    struct SetColumns
    {
        std::array<int, 3> widths;
        int listWidth;
    };
    std::array<int, 3> columnWidths() const;
    std::optional<SetColumns> m_setColumns;
    int m_fittedListWidth = -1;
    bool m_contentFitted = false;
    bool m_contentFitPending = false;
    CalendarEventArrayController &m_controller;
    EventTitleDelegate *m_titleDelegate;
    EventDateDelegate *m_startDelegate;
    EventDateDelegate *m_endDelegate;
    CommandTable m_commands;
    const CommandRouter *m_windowCommands = nullptr;
    EventListPictureChange m_pictureChange;
    QProgressBar *m_spinner = nullptr;
    int m_suppressDrawing = 0;
    bool m_showingDocumentSelection = false;
};

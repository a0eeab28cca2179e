#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <set>

class CalendarDocumentController;
class CalendarWindow;
class CommandTable;
class ImportControllers;

// The import and export hubs of each document window, with the importers of
// old files in them, and the application's commands that reach them for the
// front document: imports of an event text file, calendar files, the
// birthdays of contact cards, calendars and birthdays from servers,
// holidays, a calendar or an event text file of the previous version and the
// pictures of classic files; exports of its events as a text file and of its
// pages as web pages; and the picture mover. A hub lives as
// long as its window and is pointed at the window's document before each
// command; a command is off while its hub runs an import.
//
// A window whose hub runs an import does not close until the import has
// ended: the import and the document it writes into would go from under it.
// A close asked for meanwhile (by Quit, from another window) cancels the
// import, answers the panels and questions it shows on the window with
// Cancel, and is asked again once the import has ended.
class DocumentExchange : public QObject
{
    Q_OBJECT
public:
    DocumentExchange(CalendarDocumentController &controller, CommandTable &commands);
    ~DocumentExchange() override;

    // The hub of the front document window, pointed at its document; null
    // without a document window.
    ImportControllers *frontHub();

    // Whether a window's close waits for its import to end.
    bool closingWaits() const { return !m_closingWindows.empty(); }
    // Once every window that waits has seen its import end, `then` runs
    // instead of their closes being asked again: the quit that asked for
    // them starts over.
    void afterClosingWaits(std::function<void()> then) { m_afterClosingWaits = std::move(then); }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct WindowExchange;

    void addWindow(CalendarWindow *window);
    WindowExchange *frontWindowExchange();
    void closeAfterImport(CalendarWindow &window, ImportControllers &hub);
    // `window` is null once gone; `key` is where it was.
    void importEndedForClose(const QWidget *key, CalendarWindow *window);

    CalendarDocumentController &m_controller;
    std::map<const CalendarWindow *, std::unique_ptr<WindowExchange>> m_windows;
    std::set<const QWidget *> m_closingWindows;
    std::function<void()> m_afterClosingWaits;
};

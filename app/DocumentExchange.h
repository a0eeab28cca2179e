#pragma once

#include <QObject>

#include <map>
#include <memory>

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
class DocumentExchange : public QObject
{
    Q_OBJECT
public:
    DocumentExchange(CalendarDocumentController &controller, CommandTable &commands);
    ~DocumentExchange() override;

    // The hub of the front document window, pointed at its document; null
    // without a document window.
    ImportControllers *frontHub();

private:
    struct WindowExchange;

    void addWindow(CalendarWindow *window);
    WindowExchange *frontWindowExchange();

    CalendarDocumentController &m_controller;
    std::map<const CalendarWindow *, std::unique_ptr<WindowExchange>> m_windows;
};

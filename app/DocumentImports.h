#pragma once

#include <QObject>

#include <map>
#include <memory>

class CalendarDocumentController;
class CalendarWindow;
class CommandTable;
class ImportControllers;

// The import hub of each document window, with the importers of old files
// in it, and the application's commands that reach them, into the front
// document: an event text file, calendar files, the birthdays of contact
// cards, a calendar or an event text file of the previous version and the
// pictures of classic files; and the picture mover. A hub lives as
// long as its window and is pointed at the window's document before each
// command; a command is off while its hub runs an import.
class DocumentImports : public QObject
{
    Q_OBJECT
public:
    DocumentImports(CalendarDocumentController &controller, CommandTable &commands);
    ~DocumentImports() override;

    // The hub of the front document window, pointed at its document; null
    // without a document window.
    ImportControllers *frontHub();

private:
    struct WindowImports;

    void addWindow(CalendarWindow *window);
    WindowImports *frontImports();

    CalendarDocumentController &m_controller;
    std::map<const CalendarWindow *, std::unique_ptr<WindowImports>> m_windows;
};

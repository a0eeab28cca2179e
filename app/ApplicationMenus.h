#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <vector>

class CalendarDocumentController;
class CalendarWindow;
class QAction;
class QMenu;

// The menu bar of each document window: File, Edit, View and Window, one
// line per command in the table of the source file. Every item sends its
// command through the window's router, which enables it as the menu opens
// (giving it its current title and tick) and checks it again before it
// runs, so a key equivalent of a command that may not run does nothing.
// The Open Recent and Window menus list the recent documents and the open
// windows as they are when the menu opens.
class ApplicationMenus
{
public:
    // One line of the menu table.
    struct Item;

    static void install(CalendarWindow &window, CalendarDocumentController &controller);

    // The command an item sends; empty for items of the dynamic menus.
    static QString commandOf(const QAction &action);
    // Every command of the menu table, in menu order.
    static QStringList commands();

private:
    static void fillMenu(QMenu &menu, const std::vector<Item> &items, CalendarWindow &window,
                         CalendarDocumentController &controller);
    static void validate(QMenu &menu, const CalendarWindow &window);
    static void fillOpenRecentMenu(QMenu &menu, CalendarDocumentController &controller);
    static void fillWindowMenu(QMenu &menu, CalendarDocumentController &controller);
};

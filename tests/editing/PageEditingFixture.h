#pragma once

#include "support/CalendarDocumentFixture.h"
#include "support/NewNote.h"
#include "support/QuietWindowHost.h"

#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "document/LayoutIntervalPage.h"
#include "editing/CalendarView.h"
#include "editing/DisplayItemController.h"
#include "editing/OVScrollView.h"
#include "editing/window/CalendarWindow.h"
#include "document/commands/ElementCreation.h"
#include "grids/Grid.h"
#include "elements/items/ItemConstants.h"
#include "elements/items/Note.h"
#include "model/OVManagedObjectContext.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/undo/UndoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

// Document windows as the user has them, their pages edited with the keys,
// the clipboard, drops and the context menu; every question is scripted.
class PageEditingFixture : public ::testing::Test
{
protected:
    ~PageEditingFixture() override
    {
        qDeleteAll(m_windows);
        QApplication::clipboard()->clear();
        EventLoopTurn::finish();
    }

    // A shown window of a calendar of `months` months with its page focused.
    CalendarWindow &openWindow(int months = 12, int interval = 0)
    {
        return openWindowOf(calendarDocument(months, interval));
    }

    // The same for a document made or opened otherwise.
    CalendarWindow &openWindowOf(std::unique_ptr<CalendarDocument> document)
    {
        auto *window = new CalendarWindow(std::move(document), m_host);
        window->resize(900, 700);
        window->show();
        m_windows.append(window);
        focusPage(*window);
        return *window;
    }

    // The document saved at `package` opened again in a window of its own,
    // `before` hidden, as the pointer is over one window at a time; null
    // when it does not open.
    CalendarWindow *openedAgain(CalendarWindow &before, const QString &package)
    {
        before.hide();
        DocumentOpenResult opened = DocumentLifecycle::open(package);
        return opened.document ? &openWindowOf(std::move(opened.document)) : nullptr;
    }

    // The window active and its page with the keyboard, so the menus' commands go to the page.
    static void focusPage(CalendarWindow &window)
    {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        view(window).setFocus();
        EventLoopTurn::finish();
    }

    static CalendarView &view(CalendarWindow &window) { return window.scrollView()->calendarView(); }
    static CalendarLayout &layoutOf(CalendarWindow &window) { return *window.document().currentLayout(); }

    // A text note at `frame` on the current page or on all pages, unselected,
    // with no undo history.
    static Note *addNote(CalendarWindow &window, const QRectF &frame,
                         CalendarLayout::PageScope pages = CalendarLayout::PageScope::CurrentPage)
    {
        CalendarDocument &document = window.document();
        auto *note = document.managedObjectContext()->insertNewObject<Note>(NoteDisplayEntity);
        layoutOf(window).addDisplayItemsObject(note, pages);
        setUpAsNewNote(*note, Note::TextNote);
        note->setX(float(frame.x()));
        note->setY(float(frame.y()));
        note->setWidth(float(frame.width()));
        note->setHeight(float(frame.height()));
        settle(window);
        return note;
    }

    // The page emptied of the elements a new document starts with.
    static void clearPage(CalendarWindow &window)
    {
        CalendarLayout &layout = layoutOf(window);
        for (DisplayItem *item : layout.displayItems())
            layout.removeDisplayItemsObject(item, CalendarLayout::PageScope::AllPages);
        settle(window);
    }

    // A month grid on every page, as the toolbar makes one.
    static Grid *addMonthGrid(CalendarWindow &window)
    {
        auto *grid = dynamic_cast<Grid *>(
            window.document().elementCreation().addDisplayItemOfType(ElementType::MonthGrid, QPointF(300, 300)));
        settle(window);
        return grid;
    }

    static void select(CalendarWindow &window, const QList<DisplayItem *> &items)
    {
        window.displayItemController().setSelectedObjects(items);
        EventLoopTurn::finish();
    }

    // Pending changes made, history cleared.
    static void settle(CalendarWindow &window)
    {
        EventLoopTurn::finish();
        window.document().undoManager()->removeAllActions();
    }

    static int elementsOnPage(CalendarWindow &window, int page)
    {
        return int(layoutOf(window).displayItemsOnPage(page).size());
    }

    ScriptedPrompter prompter;

private:
    ScopedPrompter m_scripted{prompter};
    QuietWindowHost m_host;
    QList<QPointer<CalendarWindow>> m_windows;
};

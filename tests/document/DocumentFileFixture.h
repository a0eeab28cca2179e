/*
 * Gives tests that save and open documents a common start and the helpers to fill, save and reopen
 * one. The helpers that insert objects finish the event loop's turn before they return, so work
 * that was put off has run by the time the test looks. Answers to panels go into the prompter's
 * script before the call that asks for them.
 */
#pragma once

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentSaving.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"
#include "support/PackageFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

// An untitled document of the first half of 2008, a folder to save it in and
// a prompter that answers from the test's script.
class DocumentFileTest : public ::testing::Test
{
protected:
    DocumentFileTest()
    {
        // Lasts only until the constructor ends. A test that needs a fixed day of its own has to
        // set a clock again.
        const ScopedClock clock(CalendarDate(2008, 1, 10));
        document = DocumentLifecycle::makeUntitledDocument();
        calendar = document->calendar();
        calendar->setStartDate(CalendarDate(2008, 1, 1));
        calendar->setEndDate(CalendarDate(2008, 6, 30));
        // Points at the layout that was current at the start, and does not follow when another
        // becomes current.
        layout = dynamic_cast<CalendarLayout *>(calendar->currentLayout());
        settle();
    }
    // Runs before the members are destroyed, so work still waiting finds its document alive.
    ~DocumentFileTest() override { EventLoopTurn::finish(); }

    void settle()
    {
        // First, because put-off work may itself record undo steps or changes, which would
        // otherwise appear after the clearing.
        EventLoopTurn::finish();
        document->undoManager()->removeAllActions();
        document->changeCount().updateChangeCount(DocumentChangeCount::Change::Cleared);
    }

    QString packagePath(const QString &name = QStringLiteral("Year")) const
    {
        return folder.filePath(name + QStringLiteral(".orvane"));
    }

    CalendarEvent *newEvent(const QString &title, const CalendarDate &day)
    {
        auto *event = document->managedObjectContext()->insertNewObject<CalendarEvent>(CalendarEventEntity);
        // Both setups come before the dates and the title, so their starting values cannot replace
        // those given here.
        event->setupAfterInsert();
        event->setupAppearanceAfterInsert();
        calendar->addEventsObject(event);
        event->setStartDate(day);
        event->setEndDate(day);
        event->setTitle(title);
        EventLoopTurn::finish();
        return event;
    }

    DisplayItem *newElement()
    {
        auto *item = document->managedObjectContext()->insertNewObject<DisplayItem>(DisplayItemEntity);
        layout->addDisplayItemsObject(item, CalendarLayout::PageScope::AllPages);
        item->setupAfterInsert();
        EventLoopTurn::finish();
        return item;
    }

    // Saves an untitled document through the save panel.
    bool saveAs(CalendarDocument &which, const QString &path)
    {
        prompter.answerSavePanel(path);
        return DocumentSaving::saveDocument(which);
    }

    DocumentOpenResult reopen(const QString &path)
    {
        DocumentOpenResult result = DocumentLifecycle::open(path);
        EventLoopTurn::finish();
        return result;
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A failed assertion leaves only this helper; the calling test runs on and has to notice
        // for itself.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Must stay above scopedPrompter, which refers to it. The document is declared after both and
    // after the folder, so it is destroyed before them.
    ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
    QTemporaryDir folder;
    std::unique_ptr<CalendarDocument> document;
    // Like layout, not owned here: it belongs to the document and is valid only as long as that is
    // held.
    Calendar *calendar = nullptr;
    CalendarLayout *layout = nullptr;
};

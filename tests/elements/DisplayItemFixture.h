#pragma once

#include "elements/ElementClasses.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/OVManagedObjectContext.h"
#include "model/UndoActionNames.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"
#include "support/OneUndoStep.h"
#include "support/StoredValues.h"

#include <QStringList>
#include <gtest/gtest.h>

// A new element, set up as the element commands make one, with its making
// behind it in the history, and a count of its redraw notifications.
class DisplayItemTest : public ::testing::Test
{
protected:
    DisplayItemTest()
    {
        registerElementClasses();
        context.setUndoManager(&undoManager);
        item = newItem();
        redraws = NotificationCenter::defaultCenter().addObserver(
            DisplayItemNeedsDisplayNotification, static_cast<const ManagedObject *>(item),
            [this](const Notification &) { ++redrawCount; });
        settle();
    }
    ~DisplayItemTest() override { EventLoopTurn::finish(); }

    DisplayItem *newItem()
    {
        auto *made = context.insertNewObject<DisplayItem>(DisplayItemEntity);
        made->setupAfterInsert();
        return made;
    }

    // One turn of the event loop, with its history and redraws forgotten.
    void settle()
    {
        EventLoopTurn::finish();
        undoManager.removeAllActions();
        redrawCount = 0;
    }

    // Every stored value of the element, its archives as bytes, and the
    // colours and title read from them.
    static std::string snapshot(const DisplayItem &element)
    {
        QStringList lines = storedValueLines(element, DisplayItem::keys());
        for (const QColor &color : {element.fillColor(), element.fillEndColor(), element.frameColor(),
                                    element.shadowColor()})
            lines << color.name(QColor::HexArgb);
        lines << element.title();
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    void expectOneUndoStep(const std::string &before, const char *actionNameKey)
    {
        ::expectOneUndoStep(undoManager, [this] { return snapshot(*item); }, before, actionNameKey);
    }

    void expectEachEditOneUndoStep(const std::vector<NamedEdit<DisplayItem>> &edits)
    {
        ::expectEachEditOneUndoStep<DisplayItem>(undoManager, *item, edits, [this] { settle(); },
                                                 [this] { return snapshot(*item); });
    }

    UndoManager undoManager;
    OVManagedObjectContext context;
    DisplayItem *item = nullptr;
    NotificationObserver redraws;
    int redrawCount = 0;
};

/*
 * Checks that a newly inserted picture has mode 0 in its primitive storage, then clears that value
 * and checks that the getters still answer 0 without writing it back.
 */
#include "model/CalendarImage.h"
#include "model/ModelClasses.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"

#include <gtest/gtest.h>

TEST(CalendarImageTest, ANewPictureKeepsItsModeAndReadingAMissingOneStoresNothing)
{
    registerModelClasses();
    UndoManager undoManager;
    OVManagedObjectContext context;
    context.setUndoManager(&undoManager);
    auto *image = context.insertNewObject<CalendarImage>(QStringLiteral("CalendarImage"));
    EventLoopTurn::finish();
    const QString mode = CalendarImage::keys().imageMode.name();
    EXPECT_EQ(image->primitiveValueForKey(mode), QVariant(0)) << "saved with the picture";

    // As a picture read from a file that has no mode.
    image->setPrimitiveValueForKey(QVariant(), mode);
    // The const reference limits the reads to const members. An invalid QVariant differs from
    // QVariant(0), so the last check fails if a read stores its default.
    const CalendarImage &read = *image;
    EXPECT_EQ(read.imageMode(), 0);
    EXPECT_EQ(read.placement().mode, 0);
    EXPECT_FALSE(image->primitiveValueForKey(mode).isValid());
}

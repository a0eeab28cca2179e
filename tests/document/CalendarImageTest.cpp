/*
 * Tests how a picture object behaves inside a document: it has one owner at a time, its changes
 * become undo steps, it travels between documents as a dictionary, and it reads its image again
 * when told that the file changed. The fixture supplies a document with one calendar and an empty
 * undo history, and the tests insert pictures into that document's object context. Much of the
 * work is completed at the end of an event loop turn, so a test finishes the turn before it looks
 * at the undo history or clears it.
 */
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "model/UndoActionNames.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// One plain colour makes a picture recognisable by a single pixel, even after it has been stored
// and read back.
QImage filled(const QColor &color, int width = 4, int height = 2)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// A new document in mid-2007 with a settled history.
class CalendarImageTest : public ::testing::Test
{
protected:
    CalendarImageTest() { calendar = newCalendar(document); }
    // Finishes pending work while the document and the prompter still exist, since members are
    // destroyed after this body.
    ~CalendarImageTest() override { EventLoopTurn::finish(); }

    // Takes the document as a parameter because one test needs a second one. The clock is fixed
    // while the calendar is made, so its dates do not depend on the day of the run. The turn is
    // finished before the history is cleared; the other way round, work completed at its end could
    // leave an undo step behind.
    static Calendar *newCalendar(CalendarDocument &in)
    {
        const ScopedClock clock(CalendarDate(2007, 6, 10));
        Calendar *made = in.makeNewCalendar();
        EventLoopTurn::finish();
        in.undoManager()->removeAllActions();
        return made;
    }

    static CalendarImage *insertPicture(CalendarDocument &in)
    {
        return in.managedObjectContext()->insertNewObject<CalendarImage>(QStringLiteral("CalendarImage"));
    }

    void settle()
    {
        EventLoopTurn::finish();
        document.undoManager()->removeAllActions();
    }

    // The prompter is in place before the document is built and stays until after it is destroyed,
    // so questions asked at either time reach the script and not a user.
    ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
    CalendarDocument document;
    Calendar *calendar = nullptr;
};

TEST_F(CalendarImageTest, OwnersExcludeOneAnotherFromEitherSide)
{
    CalendarImage *picture = insertPicture(document);
    auto *style = document.managedObjectContext()->insertNewObject<DisplayStyle>(QStringLiteral("DisplayStyle"));
    ManagedObject *item = document.managedObjectContext()->insertNewObject(QStringLiteral("DisplayItem"));
    ManagedObject *layout = calendar->currentLayout();

    picture->setDayDisplayStyle(style);
    // Giving the picture a second owner must release the first on both sides, the picture's and
    // the style's.
    picture->setCalendarLayout(layout);
    EXPECT_EQ(picture->dayDisplayStyle(), nullptr);
    EXPECT_EQ(style->calendarImage(), nullptr);
    EXPECT_EQ(layout->objectForKey(QStringLiteral("backgroundImage")), picture);

    // The owner's side of the relationship counts as much.
    item->setObjectForKey(picture, QStringLiteral("backgroundImage"));
    EXPECT_EQ(picture->displayItem(), item);
    EXPECT_EQ(picture->calendarLayout(), nullptr);
    EXPECT_EQ(layout->objectForKey(QStringLiteral("backgroundImage")), nullptr);
}

TEST_F(CalendarImageTest, SettersAreNamedUndoStepsButNotWhileADictionaryIsRead)
{
    CalendarImage *picture = insertPicture(document);
    settle();
    UndoManager &undo = *document.undoManager();
    // Each row pairs a setter with its getter and the name its undo step should carry, so one loop
    // can test them alike.
    const struct
    {
        void (CalendarImage::*setter)(float);
        float (CalendarImage::*getter)() const;
        const char *actionName;
    } setters[] = {
        {&CalendarImage::setXOffset, &CalendarImage::xOffset, "ChangeImagePlacementActionName"},
        {&CalendarImage::setScale, &CalendarImage::scale, "ChangeImageScaleActionName"},
        {&CalendarImage::setAlpha, &CalendarImage::alpha, "ChangeImageAlphaActionName"},
        {&CalendarImage::setRotation, &CalendarImage::rotation, "RotateSelectionActionName"},
    };
    for (const auto &s : setters) {
        SCOPED_TRACE(s.actionName);
        const float before = (picture->*s.getter)();
        (picture->*s.setter)(0.25f);
        // The step has to be closed before its name can be read and before it can be undone.
        EventLoopTurn::finish();
        EXPECT_EQ(undo.undoActionName(), localizedUndoActionName(s.actionName));
        undo.undo();
        EventLoopTurn::finish();
        EXPECT_EQ((picture->*s.getter)(), before);
    }

    picture->setImageMode(CalendarImage::FreeMode);
    EXPECT_TRUE(picture->scaleEnabled());
    EXPECT_TRUE(picture->canMoveByDragging());
    // Removes the step made by changing the mode. Otherwise its name would still be there when the
    // test looks for an empty one after the reading.
    settle();
    picture->setFromDictionaryRepresentation(
        {{QStringLiteral("internal"), QVariantMap{{QStringLiteral("xOffset"), 7.0}, {QStringLiteral("yOffset"), QStringLiteral("x")}}}});
    EventLoopTurn::finish();
    EXPECT_EQ(picture->xOffset(), 7.0f);
    EXPECT_EQ(picture->yOffset(), 0.0f) << "a value of the wrong type is skipped";
    EXPECT_TRUE(undo.undoActionName().isEmpty()) << "reading makes no step of the setters' own";
    EXPECT_EQ(picture->runtimeFlags(), 0u);

    // An absent mode reads as 0.
    picture->setPrimitiveValueForKey(QVariant(), QStringLiteral("imageMode"));
    EXPECT_EQ(picture->imageMode(), 0);
    EXPECT_FALSE(picture->scaleEnabled());
}

TEST_F(CalendarImageTest, DictionaryFormBringsThePictureIntoAnotherDocumentUnderASafeName)
{
    // The name is taken from the return value, as that is the one the picture is stored under.
    const QString sunName = document.pictures().addImage(filled(Qt::yellow), QStringLiteral("Sun"));
    CalendarImage *source = insertPicture(document);
    source->setName(sunName);
    source->setImageMode(CalendarImage::FreeMode);
    source->setScale(0.5f);
    EXPECT_EQ(source->image().pixelColor(0, 0), QColor(Qt::yellow));
    const QVariantMap form = source->dictionaryRepresentation();
    // Making the form a second time must give an equal one, so building it may not change the
    // picture.
    EXPECT_EQ(source->dictionaryRepresentation(), form);
    EXPECT_EQ(form.value(QStringLiteral("entityName")), QStringLiteral("CalendarImage"));

    // This document starts without the picture, so the yellow pixel below shows that the image
    // came along and not just its name.
    CalendarDocument other;
    newCalendar(other);
    CalendarImage *pasted = insertPicture(other);
    pasted->setFromDictionaryRepresentation(form);
    EXPECT_EQ(pasted->name(), QStringLiteral("Sun"));
    EXPECT_EQ(pasted->image().pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(pasted->scale(), 0.5f);
    EXPECT_EQ(pasted->imageMode(), CalendarImage::FreeMode);

    // Older forms carry the picture's own file data; names from outside are cleaned.
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && filled(Qt::blue).save(&buffer, "PNG"));
    CalendarImage *legacy = insertPicture(other);
    legacy->setFromDictionaryRepresentation(
        {{QStringLiteral("internal"), QVariantMap{{QStringLiteral("name"), QStringLiteral("../../evil")}}},
         {QStringLiteral("imageData"), png}});
    // The slashes have become underscores and the leading dots are gone: "../../evil" turns into
    // ".._.._evil" and then into "_.._evil". The picture is stored under the cleaned name as well,
    // so the object and the store agree.
    EXPECT_EQ(legacy->name(), QStringLiteral("_.._evil"));
    EXPECT_EQ(legacy->image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(other.pictures().contains(QStringLiteral("_.._evil")));

    // A name with no picture anywhere stays, and nothing is stored.
    CalendarImage *missing = insertPicture(other);
    missing->setFromDictionaryRepresentation(
        {{QStringLiteral("internal"), QVariantMap{{QStringLiteral("name"), QStringLiteral("Cloud")}}}});
    EXPECT_EQ(missing->name(), QStringLiteral("Cloud"));
    EXPECT_TRUE(missing->image().isNull());
    EXPECT_FALSE(other.pictures().contains(QStringLiteral("Cloud")));
    // Without an image the size falls back to 100 by 100, so code that asks for it does not get an
    // empty size.
    EXPECT_EQ(missing->nativeImageSize(), QSizeF(100, 100));
}

TEST_F(CalendarImageTest, PictureIsReadAgainWhenItsOwnCalendarSaysItsFileChanged)
{
    CalendarImage *picture = insertPicture(document);
    picture->setName(document.pictures().addImage(filled(Qt::red), QStringLiteral("Sun")));
    int announced = 0;
    // A change may be announced before and after it takes place; counting only the second keeps
    // one change from counting twice.
    const KeyObservation observation = picture->observeKey(QStringLiteral("image"), [&](const KeyChange &change) {
        announced += change.prior ? 0 : 1;
    });
    const auto post = [&](const void *sender, const QString &name) {
        NotificationCenter::defaultCenter().post(CalendarImageInvalidatedNotification, sender,
                                                 {{CalendarImageInvalidatedNotificationImageName, name}});
    };
    // The sender travels as an untyped pointer and is compared by address. The cast fixes which
    // address is meant, since a pointer to a derived class may differ from one to its base.
    post(static_cast<const ManagedObject *>(calendar), QStringLiteral("Moon"));
    // The address of a local variable serves as a sender that is certainly not this calendar. The
    // picture's name matches here, so the sender alone must rule the message out.
    post(&announced, QStringLiteral("Sun"));
    EXPECT_EQ(announced, 0) << "another picture, or another document's";
    post(static_cast<const ManagedObject *>(calendar), QStringLiteral("Sun"));
    EXPECT_EQ(announced, 1);
}

} // namespace

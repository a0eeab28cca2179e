/*
 * Fills a document with two layouts whose pages, elements and background picture carry many
 * different values, saves it to a temporary file and loads that into a second document. The check
 * is a snapshot of each document, narrowed to layout objects by a filter on entities, and the two
 * must be equal. Pending work is finished before the first snapshot, so the saved state is the
 * compared one. Afterwards single objects are looked up by their URI and compared through their
 * getters.
 */
#include "DocumentSnapshot.h"
#include "LayoutFixture.h"

#include "model/CalendarImage.h"
#include "platform/text/TextConstants.h"
#include "support/LogCapture.h"

#include <QFont>
#include <QTemporaryDir>

namespace {

// The layouts, their pages, elements and pictures.
bool isPartOfLayout(const ManagedObjectContext &context, const EntityDescription &entity)
{
    // Takes in the sub-entities of the display item too, while the three names listed below match
    // only exactly.
    return entity.isKindOfEntity(context.model().entity(DisplayItemEntity))
        || QStringList{QStringLiteral("CalendarLayout"), QStringLiteral("LayoutIntervalPage"),
                       QStringLiteral("CalendarImage")}
               .contains(entity.name());
}

} // namespace

TEST_F(LayoutTest, TwoLayoutsWithTheirPagesElementsAndStackingReopenEqual)
{
    // Four different margins, so that two of them swapped on reading would show.
    layout->setPrintInfo(PrintInfo(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                               QMarginsF(10, 12, 14, 16), QPageLayout::Millimeter),
                                   QStringLiteral("Studio"), 90));
    layout->setBackgroundColorMode(2);
    layout->setBackgroundColor(QColor(250, 240, 200));
    layout->setBackgroundEndColor(QColor(20, 40, 80, 200));
    layout->setBackgroundColorAngle(135);
    layout->setScale(150);
    layout->backgroundImage()->setName(document.addPastedImage(QImage(4, 4, QImage::Format_RGB32), QString()));

    // One element per frame shape, through the fills and with and without shadow.
    QList<DisplayItem *> elements;
    // The remainders mix the cases: shape 5 is on all pages, with fill mode 2, no shadow and
    // locked, while shape 6 is on the current page, with fill mode 0 and a shadow.
    for (int shape = 0; shape <= 6; ++shape) {
        DisplayItem *item = newElement(shape % 2 ? CalendarLayout::PageScope::AllPages
                                                 : CalendarLayout::PageScope::CurrentPage);
        item->setFrameMode(shape);
        item->setFillMode(shape % 3);
        // Hues run from 0 to 300, and to 320 for the end colour, within the 0 to 359 that QColor
        // accepts.
        item->setFillColor(QColor::fromHsv(shape * 50, 200, 220));
        item->setFillEndColor(QColor::fromHsv(shape * 50 + 20, 100, 120, 100));
        item->setFillAngle(shape * 30.5f);
        item->setFrameColor(QColor(shape * 30, 10, 10));
        item->setFrameThickness(shape * 0.5f);
        item->setFrameShapeParam0(0.05f * shape);
        item->setFrameShapeParam1(0.3f);
        item->setCornerRadius(shape * 2.5f);
        item->setShadowEnabled(shape % 2 == 0);
        item->setShadowColor(QColor(0, 0, shape * 20, 150));
        item->setShadowBlur(shape);
        item->setShadowXOffset(-shape);
        item->setShadowYOffset(shape * 1.25f);
        item->setAlpha(1 - shape * 0.1f);
        item->setRotation(shape * 15.25f);
        item->setTopMargin(shape);
        item->setLeftMargin(shape + 1);
        // Gives 9, 18, 27 and 36 for shapes 0 to 3, then starts again at 9.
        item->setAutoresizeFlags(9 * (shape % 4 + 1));
        item->setHideWhenExporting(shape == 3);
        item->setLocked(shape == 5);
        QFont font(QStringLiteral("DejaVu Sans"), 10 + shape);
        item->setTitleAttributedString(
            AttributedString(QStringLiteral("Element %1").arg(shape), {{FontAttributeName, font}}));
        elements << item;
    }
    // Makes the stacking differ from the order of creation, so a reload that merely kept that
    // order would fail.
    layout->currentIntervalPage()->moveDisplayItemsToBack({elements[6], elements[4]});
    layout->currentIntervalPage()->moveDisplayItemsForward({elements[1]});

    auto *weekly = context()->insertNewObject<CalendarLayout>(QStringLiteral("CalendarLayout"));
    weekly->setLayoutInterval(CalendarLayout::Weekly);
    weekly->setTitle(QStringLiteral("Weekly"));
    calendar->addLayoutsObject(weekly);
    weekly->setBackgroundColorMode(1);
    for (int i = 0; i < 3; ++i)
        newElement(CalendarLayout::PageScope::AllPages, weekly)->setRotation(90.0f * i);
    // Has to come before the next element, whose scope is the page current at that time.
    weekly->setCurrentPage(2);
    newElement(CalendarLayout::PageScope::CurrentPage, weekly)->setFillMode(0);
    weekly->layoutPages().first()->moveDisplayItemsToFront({weekly->displayItems().first()});
    EventLoopTurn::finish();

    const std::map<QString, std::string> before = documentSnapshot(document, isPartOfLayout);
    // Guards the comparison below: a filter that matched nothing would give two empty maps, which
    // are equal.
    EXPECT_GT(before.size(), size_t(30));
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calendar.xml"));
    QString error;
    ASSERT_TRUE(context()->save(path, &error)) << error.toStdString();

    // Starts before the load, so the check for buildArrangedDisplayItems covers both loading and
    // taking the snapshot.
    LogCapture log;
    CalendarDocument reopened;
    ASSERT_TRUE(reopened.managedObjectContext()->load(path, &error)) << error.toStdString();
    EXPECT_EQ(documentSnapshot(reopened, isPartOfLayout), before);
    EXPECT_TRUE(log.linesContaining(QStringLiteral("buildArrangedDisplayItems")).isEmpty());
    // Checked after the snapshot, so reading the objects must not mark the document as changed
    // either.
    EXPECT_FALSE(reopened.managedObjectContext()->hasChanges()) << "opening changed nothing";

    // What the values mean reads back too.
    auto *layoutAgain = dynamic_cast<CalendarLayout *>(reopened.managedObjectContext()->objectWithURI(layout->objectURI()));
    // Null if the URI did not survive the save or now leads to an object of another class.
    ASSERT_NE(layoutAgain, nullptr);
    EXPECT_EQ(layoutAgain->printInfo(), layout->printInfo());
    EXPECT_EQ(layoutAgain->backgroundEndColor(), layout->backgroundEndColor());
    for (const DisplayItem *item : elements) {
        auto *again = dynamic_cast<DisplayItem *>(reopened.managedObjectContext()->objectWithURI(item->objectURI()));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->fillEndColor(), item->fillEndColor());
        EXPECT_EQ(again->titleAttributedString(), item->titleAttributedString());
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(again->geometry().visPoints()[size_t(i)], item->geometry().visPoints()[size_t(i)]);
    }
}

#include "EventTestFixture.h"

#include "model/DisplayStyle.h"
#include "model/EventDisplayLocation.h"
#include "model/UndoActionNames.h"
#include "platform/archive/Archive.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace {

EventDisplayLocation *insertLocation(ManagedObjectContext &context)
{
    return context.insertNewObject<EventDisplayLocation>(QStringLiteral("EventDisplayLocation"));
}

TEST_F(EventTest, DisplayLocationKeepsOnlyTheDayAndAnnouncesIt)
{
    EventDisplayLocation *location = insertLocation(context);
    location->setDate(CalendarDate(2008, 3, 5, 18, 30));
    EXPECT_EQ(location->dateString(), QStringLiteral("20080305"));
    EXPECT_EQ(location->date(), CalendarDate(2008, 3, 5));

    int dateAnnounced = 0;
    const KeyObservation observation = location->observeKey(QStringLiteral("date"), [&](const KeyChange &change) {
        dateAnnounced += change.prior ? 0 : 1;
    });
    location->setDateString(QStringLiteral("20090101"));
    EXPECT_EQ(location->date(), CalendarDate(2009, 1, 1));
    EXPECT_GE(dateAnnounced, 1);
    EXPECT_EQ(location->allDayDisplayIndex(), -1);
}

TEST_F(EventTest, DisplayLocationOfAnOldDocumentTakesItsDayOnce)
{
    struct Case
    {
        QTime time;
        CalendarDate day;
    };
    const Case cases[] = {{QTime(12, 0, 1), CalendarDate(2008, 3, 6)}, {QTime(12, 0, 0), CalendarDate(2008, 3, 5)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time.toString().toStdString());
        EventDisplayLocation *location = insertLocation(context);
        const QString instant = QDateTime(QDate(2008, 3, 5), c.time).toString(Qt::ISODate);
        location->setPrimitiveValueForKey(Archive::encode(instant).value(), QStringLiteral("dateData"));
        EXPECT_TRUE(location->fixDateBoundaries504());
        EXPECT_EQ(location->date(), c.day);
        EXPECT_FALSE(location->fixDateBoundaries504());
        EXPECT_EQ(location->date(), c.day);
    }
    EventDisplayLocation *bare = insertLocation(context);
    EXPECT_TRUE(bare->date().isNull());
}

TEST_F(EventTest, DisplayStyleStepsAreNamedAndItsDictionaryIsChecked)
{
    CalendarEvent *event = liveTimedEvent();
    DisplayStyle *style = event->displayStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->event(), event);
    EXPECT_FALSE(event->isFramed());

    style->setFrameThickness(2);
    EventLoopTurn::finish();
    EXPECT_TRUE(event->isFramed());
    EXPECT_EQ(undoManager.undoActionName(), localizedUndoActionName("ChangeFrameThicknessActionName"));
    undoManager.undo();
    EXPECT_EQ(style->frameThickness(), 0.f);

    style->setFillMode(DisplayStyle::SolidFill);
    style->setFillColor(QColor(Qt::yellow));
    QVariantMap dictionary = style->dictionaryRepresentation();
    QVariantMap internal = dictionary.value(QStringLiteral("internal")).toMap();
    internal.insert(QStringLiteral("frameThickness"), QStringLiteral("thick"));
    internal.insert(QStringLiteral("calendarEvent"), QStringLiteral("x-orvane://elsewhere"));
    dictionary.insert(QStringLiteral("internal"), internal);

    auto *copy = context.insertNewObject<DisplayStyle>(QStringLiteral("DisplayStyle"));
    copy->setFrameThickness(4);
    ASSERT_TRUE(copy->setFromDictionaryRepresentation(dictionary));
    EXPECT_EQ(copy->fillMode(), int(DisplayStyle::SolidFill));
    EXPECT_EQ(copy->fillColor(), QColor(Qt::yellow));
    EXPECT_EQ(copy->frameThickness(), 4.f) << "a value of the wrong type is skipped";
    EXPECT_EQ(copy->event(), nullptr);
    EXPECT_FALSE(copy->setFromDictionaryRepresentation({{QStringLiteral("entityName"), QStringLiteral("Event")}}));
}

// A colour is decoded once and kept beside its archive; whatever changes the
// archive (the setter, undo and redo, a dictionary, a change by name, the
// store's own undo) drops what was kept, and a reopened document decodes again.
TEST_F(EventTest, StyleColoursAreDecodedOnceAndFollowEveryChangeOfTheirData)
{
    auto *style = context.insertNewObject<DisplayStyle>(QStringLiteral("DisplayStyle"));
    const QString fillColorData = QStringLiteral("fillColorData");
    const auto archived = [](Qt::GlobalColor color) { return QVariant(*Archive::encode(QColor(color))); };
    style->setFillColor(QColor(Qt::red));
    settle();
    EXPECT_EQ(style->fillColor(), QColor(Qt::red));
    EXPECT_TRUE(style->primitiveValueForKey(QStringLiteral("fillColor")).isValid()) << "kept decoded";

    style->setFillColor(QColor(Qt::green));
    EventLoopTurn::finish();
    EXPECT_EQ(style->fillColor(), QColor(Qt::green));
    undoManager.undo();
    EXPECT_EQ(style->fillColor(), QColor(Qt::red));
    undoManager.redo();
    EXPECT_EQ(style->fillColor(), QColor(Qt::green));

    style->setValueForKey(archived(Qt::blue), fillColorData);
    EXPECT_EQ(style->fillColor(), QColor(Qt::blue));
    EventLoopTurn::finish();
    undoManager.undo();
    EXPECT_EQ(style->fillColor(), QColor(Qt::green)) << "undone by the store's own tracking";

    ASSERT_TRUE(style->setFromDictionaryRepresentation(
        {{QStringLiteral("internal"), QVariantMap{{fillColorData, archived(Qt::yellow)}}}}));
    EXPECT_EQ(style->fillColor(), QColor(Qt::yellow));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calendar.xml"));
    QString error;
    ASSERT_TRUE(context.save(path, &error)) << qPrintable(error);
    OVManagedObjectContext reopened;
    ASSERT_TRUE(reopened.load(path, &error)) << qPrintable(error);
    FetchRequest request;
    request.entityName = QStringLiteral("DisplayStyle");
    request.predicate = [&](const ManagedObject &object) { return object.objectURI() == style->objectURI(); };
    const QList<ManagedObject *> found = reopened.executeFetchRequest(request);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(static_cast<DisplayStyle *>(found.first())->fillColor(), QColor(Qt::yellow));
}

} // namespace

#include "EventTestFixture.h"

#include "model/DecodedTitles.h"
#include "model/DetachedEvent.h"
#include "platform/archive/Archive.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextAttachmentKinds.h"
#include "platform/text/TextConstants.h"
#include "platform/text/UserFont.h"

namespace {

QByteArray archived(const QVariant &value)
{
    return Archive::encode(value).value_or(QByteArray());
}

// Every copy key away from its default, so a key lost on the way shows.
void giveEveryCopyKeyAValue(Event *event)
{
    event->setStartDateAndTime(CalendarDate(2009, 7, 1, 8, 30));
    event->setEndDateAndTime(CalendarDate(2009, 7, 3, 17, 0));
    event->setAllDay(true);
    event->setAllDayDisplayIndex(4);
    event->setStartDateAndTimeGMTSecondsOffset(3600);
    event->setEndDateAndTimeGMTSecondsOffset(-7200);
    event->setTitleAttributedString(
        AttributedString(QStringLiteral("Concert"), {{ForegroundColorAttributeName, QColor(Qt::red)}}));
    event->setNote(QStringLiteral("bring tickets"));
    event->setHeight(40);
    event->setWidth(120);
    event->setImageLocX(3);
    event->setImageLocY(4);
    event->setImageWidth(30);
    event->setImageHeight(20);
    event->setShadowEnabled(true);
    event->setShadowColor(QColor(10, 20, 30));
    event->setShadowBlur(7);
    event->setShadowXOffset(-1);
    event->setShadowYOffset(5);
}

QVariantMap copyKeyValues(const Event &event)
{
    QVariantMap values;
    for (const QString &key : Event::copyKeys())
        values.insert(key, event.valueForKey(key));
    return values;
}

TEST_F(EventTest, DictionaryRoundTripCarriesEveryCopyKey)
{
    CalendarEvent *source = insertEvent();
    giveEveryCopyKeyAValue(source);
    const QVariantMap dictionary = source->dictionaryRepresentation();
    EXPECT_EQ(dictionary.value(QStringLiteral("entityName")).toString(), QStringLiteral("CalendarEvent"));

    Event *copy = Event::insertFromDictionaryRepresentation(dictionary, &context);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(), Event::CalendarEventType);
    const QVariantMap expected = copyKeyValues(*source);
    const QVariantMap actual = copyKeyValues(*copy);
    for (const QString &key : Event::copyKeys())
        EXPECT_EQ(actual.value(key), expected.value(key)) << qPrintable(key);
    EXPECT_EQ(copy->allDayStartDateInt().toInt(), 20090701);
    EXPECT_EQ(copy->allDayEndDateInt().toInt(), 20090703);
    EXPECT_EQ(copy->title(), QStringLiteral("Concert"));
    EXPECT_EQ(copy->shadowColor(), QColor(10, 20, 30));
    EXPECT_EQ(copy->calendar(), context.rootCalendar());
}

TEST_F(EventTest, PastedDictionaryUndoesInOneStep)
{
    CalendarEvent *source = insertEvent();
    giveEveryCopyKeyAValue(source);
    CalendarEvent *target = liveTimedEvent();
    target->setTitle(QStringLiteral("Dentist"));
    settle();
    const QVariantMap before = copyKeyValues(*target);

    ASSERT_TRUE(target->setFromDictionaryRepresentation(source->dictionaryRepresentation()));
    EventLoopTurn::finish();
    EXPECT_EQ(target->note(), QStringLiteral("bring tickets"));
    undoManager.undo();
    EXPECT_FALSE(undoManager.canUndo()) << "one step";
    const QVariantMap after = copyKeyValues(*target);
    for (const QString &key : Event::copyKeys())
        EXPECT_EQ(after.value(key), before.value(key)) << qPrintable(key);
    EXPECT_EQ(target->title(), QStringLiteral("Dentist")) << "the cached title follows the restored data";
}

TEST_F(EventTest, ForeignKeysAndWrongTypesChangeNothingElse)
{
    CalendarEvent *event = liveTimedEvent();
    event->setTitle(QStringLiteral("Dentist"));
    event->setSyncServicesID(QStringLiteral("outside-1"));
    const QVariantMap before = copyKeyValues(*event);
    const QVariantMap internal{
        {QStringLiteral("syncServicesID"), QStringLiteral("hijacked")},
        {QStringLiteral("allDayStartDateInt"), 19700101},
        {QStringLiteral("startDateAndTimeString"), QStringLiteral("190001010000")},
        {QStringLiteral("calendar"), QStringLiteral("x-orvane://other/Calendar/p1")},
        {QStringLiteral("note"), 5},
        {QStringLiteral("height"), QStringLiteral("tall")},
        {QStringLiteral("shadowBlur"), std::numeric_limits<double>::infinity()},
        // Finite, but far beyond any page: drawing would overflow.
        {QStringLiteral("imageLocX"), -2.1e33},
        {QStringLiteral("imageWidth"), 1e9},
        {QStringLiteral("allDay"), QStringLiteral("yes")},
        {QStringLiteral("allDayDisplayIndex"), qint64(1) << 40},
        // Read as a signed number, it would be -1.
        {QStringLiteral("endDateAndTimeGMTSecondsOffset"), std::numeric_limits<qulonglong>::max()},
        {QStringLiteral("startDateAndTime"), QStringLiteral("200803051000")},
        {QStringLiteral("endDateAndTime"), QVariant()},
        {QStringLiteral("titleAttributedStringData"), QByteArray("not an archive")},
        {QStringLiteral("shadowColorData"), archived(QStringLiteral("a string, not a colour"))},
        {QStringLiteral("searchableTitle"), QStringLiteral("a plain title that is not the title")},
        {QStringLiteral("width"), 12.5},
    };
    ASSERT_TRUE(event->setFromDictionaryRepresentation({{QStringLiteral("internal"), internal}}));
    QVariantMap after = copyKeyValues(*event);
    EXPECT_EQ(after.take(QStringLiteral("width")).toFloat(), 12.5f);
    QVariantMap expected = before;
    expected.remove(QStringLiteral("width"));
    EXPECT_EQ(after, expected);
    EXPECT_EQ(event->syncServicesID(), QStringLiteral("outside-1"));
    EXPECT_EQ(event->allDayStartDateInt().toInt(), 20080305);

    const QVariantMap refused[] = {
        {{QStringLiteral("entityName"), QStringLiteral("Calendar")}, {QStringLiteral("internal"), internal}},
        {{QStringLiteral("internal"), QStringLiteral("not a dictionary")}},
    };
    for (const QVariantMap &dictionary : refused)
        EXPECT_FALSE(event->setFromDictionaryRepresentation(dictionary));
    EXPECT_EQ(event->width(), 12.5f);
    for (const char *entity : {"Calendar", "RecurringEvent", "Event", "NoSuchEntity"})
        EXPECT_EQ(Event::insertFromDictionaryRepresentation({{QStringLiteral("entityName"), QString::fromLatin1(entity)}},
                                                            &context),
                  nullptr)
            << entity;
    EXPECT_NE(dynamic_cast<DetachedEvent *>(Event::insertFromDictionaryRepresentation(
                  {{QStringLiteral("entityName"), QStringLiteral("DetachedEvent")}}, &context)),
              nullptr);
}

TEST_F(EventTest, NewEventNamesCountOnPastExistingOnesWithoutRegardToCase)
{
    insertEvent()->setTitle(QStringLiteral("New Event"));
    insertEvent()->setTitle(QStringLiteral("NEW EVENT 2"));
    insertEvent()->setTitle(QStringLiteral("New Event *"));
    CalendarEvent *fresh = insertEvent();
    fresh->setupNewEventName();
    EXPECT_EQ(fresh->title(), QStringLiteral("New Event 3"));
    EXPECT_EQ(fresh->searchableTitle(), QStringLiteral("New Event 3"));

    OVManagedObjectContext empty;
    empty.insertNewObject(QStringLiteral("Calendar"));
    auto *first = empty.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
    first->minimalSetupAfterInsert();
    first->setTitle(QStringLiteral("New Even?"));
    auto *second = empty.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
    second->setupNewEventName();
    EXPECT_EQ(second->title(), QStringLiteral("New Event")) << "\"?\" is no wildcard";
}

TEST_F(EventTest, TitleLookChangesAreOneUndoableTitleChange)
{
    CalendarEvent *event = liveTimedEvent();
    event->setTitle(QStringLiteral("Picnic"));
    settle();
    const QFont bold(QStringLiteral("DejaVu Sans"), 14, QFont::Bold);
    event->changeFontTo(bold);
    event->changeColor(QColor(Qt::blue));
    event->changeTextAlignmentTo(TextAlignment::Center);
    EXPECT_EQ(event->font(), bold);
    EXPECT_EQ(event->color(), QColor(Qt::blue));
    EXPECT_EQ(event->textAlignment(), TextAlignment::Center);
    EXPECT_EQ(event->title(), QStringLiteral("Picnic"));
    EXPECT_EQ(posted.size(), 3u);
    EventLoopTurn::finish();
    undoManager.undo();
    EXPECT_EQ(event->font(), userFontOfSize(9));
    EXPECT_EQ(event->color(), QColor(Qt::black));

    event->setTitleAttributedString(AttributedString());
    EXPECT_EQ(event->title(), QStringLiteral(""));
    EXPECT_FALSE(event->font().has_value());
    event->changeFontTo(bold);
    EXPECT_EQ(event->title(), QStringLiteral("")) << "no character to carry the font";
    EXPECT_EQ(event->textAlignment(), ParagraphStyle::defaultParagraphStyle().alignment);
}

// Events read from one file share the bytes of a title they have alike, and
// its decoded form.
TEST_F(EventTest, EventsHoldingOneStoredTitleShowItAndAChangeToOneLeavesTheOther)
{
    const QByteArray lunch =
        archived(QVariant::fromValue(AttributedString(QStringLiteral("Lunch"), {{ForegroundColorAttributeName, QColor(Qt::red)}})));
    CalendarEvent *first = insertEvent();
    CalendarEvent *second = insertEvent();
    for (CalendarEvent *event : {first, second})
        event->setValueForKey(lunch, QStringLiteral("titleAttributedStringData"));
    for (CalendarEvent *event : {first, second}) {
        EXPECT_EQ(event->title(), QStringLiteral("Lunch"));
        EXPECT_EQ(event->color(), QColor(Qt::red));
    }
    first->changeColor(QColor(Qt::blue));
    first->setTitle(QStringLiteral("Dentist"));
    EXPECT_EQ(first->title(), QStringLiteral("Dentist"));
    EXPECT_EQ(second->title(), QStringLiteral("Lunch"));
    EXPECT_EQ(second->color(), QColor(Qt::red));
}

TEST(DecodedTitles, ATitleIsDecodedOnceForAllItsCopiesUnlessItHoldsAnAttachment)
{
    class Pin : public TextAttachment
    {
    public:
        QString kindName() const override { return QStringLiteral("test.pin"); }
        QVariantMap archivedProperties() const override { return {}; }
        QSizeF cellSize(const QFont &) const override { return {10, 10}; }
    };
    TextAttachmentKinds::registerKind(QStringLiteral("test.pin"), [](const QVariantMap &, QString *) {
        return TextAttachmentPointer(std::make_shared<Pin>());
    });
    DecodedTitles &titles = DecodedTitles::forThisThread();
    const QByteArray lunch = archived(QVariant::fromValue(AttributedString(QStringLiteral("Lunch"))));
    const QByteArray pinned = archived(QVariant::fromValue(
        AttributedString::attributedStringWithAttachment(QVariant::fromValue(TextAttachmentPointer(std::make_shared<Pin>())))));
    ASSERT_FALSE(pinned.isEmpty());

    const std::shared_ptr<const AttributedString> once = titles.decode(lunch);
    ASSERT_TRUE(once);
    EXPECT_EQ(once->string(), QStringLiteral("Lunch"));
    EXPECT_EQ(titles.decode(QByteArray(lunch.constData(), lunch.size())), once) << "alike bytes, one decoding";
    const std::shared_ptr<const AttributedString> pin = titles.decode(pinned);
    ASSERT_TRUE(pin);
    EXPECT_NE(titles.decode(pinned), pin) << "an attachment is its event's own";
    EXPECT_FALSE(titles.decode(QByteArray("no archive")));
}

TEST_F(EventTest, RedrawRequestsCoalescePerEventAndObeyTheCounters)
{
    CalendarEvent *first = liveTimedEvent();
    CalendarEvent *second = liveTimedEvent();
    std::vector<const void *> redrawn;
    const NotificationObserver token = NotificationCenter::defaultCenter().addObserver(
        EventNeedsDisplayNotification, nullptr, [&redrawn](const Notification &n) { redrawn.push_back(n.sender()); });
    for (int i = 0; i < 10; ++i)
        first->setWidth(float(i));
    second->setHeight(3);
    EXPECT_TRUE(redrawn.empty()) << "queued for the end of the turn";
    EventLoopTurn::finish();
    EXPECT_EQ(redrawn.size(), 2u);

    redrawn.clear();
    Event::suppressAllEventsNeedsDisplay();
    first->unsuppressNeedsDisplay();
    first->setWidth(50);
    EventLoopTurn::finish();
    Event::unsuppressAllEventsNeedsDisplay();
    Event::unsuppressAllEventsNeedsDisplay();
    first->suppressNeedsDisplay();
    first->setWidth(60);
    second->setWidth(60);
    EventLoopTurn::finish();
    EXPECT_EQ(redrawn, std::vector<const void *>{static_cast<const ManagedObject *>(second)});
}

TEST_F(EventTest, AppearanceDictionaryCarriesOnlyTheLook)
{
    CalendarEvent *model = insertEvent();
    model->setTitle(QStringLiteral("Model"));
    model->setWidth(80);
    model->changeColor(QColor(Qt::darkGreen));
    const QVariantMap appearance = model->defaultAppearanceDictionary();
    EXPECT_EQ(appearance.value(QStringLiteral("internal")).toMap().keys().size(), Event::appearanceCopyKeys().size());

    CalendarEvent *event = liveTimedEvent();
    event->setTitle(QStringLiteral("Target"));
    event->setNote(QStringLiteral("mine"));
    QVariantMap withForeignKeys = appearance;
    QVariantMap internal = appearance.value(QStringLiteral("internal")).toMap();
    internal.insert(QStringLiteral("note"), QStringLiteral("theirs"));
    internal.insert(QStringLiteral("startDateAndTime"), QVariant::fromValue(CalendarDate(2001, 1, 1)));
    withForeignKeys.insert(QStringLiteral("internal"), internal);
    ASSERT_TRUE(event->setAppearanceFromDictionaryRepresentation(withForeignKeys));
    EXPECT_EQ(event->width(), 80.f);
    EXPECT_EQ(event->color(), QColor(Qt::darkGreen));
    EXPECT_EQ(event->note(), QStringLiteral("mine"));
    EXPECT_EQ(event->startDateAndTime(), CalendarDate(2008, 3, 5, 10, 0));

    const QFont font = *event->font();
    event->setAppearanceFromDictionaryRepresentation(
        {{QStringLiteral("textFont"), QVariantMap{{QStringLiteral("EventTitleAlignmentNumber"), 1}}}});
    EXPECT_EQ(event->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(event->font(), font);
    EXPECT_EQ(event->color(), QColor(Qt::darkGreen));

    CalendarEvent *untitled = insertEvent();
    untitled->setTitleAttributedString(AttributedString());
    EXPECT_TRUE(untitled->defaultAppearanceDictionary().value(QStringLiteral("textFont")).toMap().isEmpty());

    event->restoreToDefaultAppearance();
    EXPECT_EQ(event->font(), userFontOfSize(9)) << "a calendar without a default look gives the factory look";
    EXPECT_EQ(event->color(), QColor(Qt::black));
}

} // namespace

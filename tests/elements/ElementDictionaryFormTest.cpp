#include "DisplayItemFixture.h"
#include "elements/items/ItemConstants.h"
#include "graphics/ColorAdditions.h"
#include "model/ModelConstants.h"
#include "elements/items/EventDisplay.h"
#include "elements/items/Note.h"
#include "model/CalendarImage.h"
#include "platform/archive/Archive.h"
#include "support/LogCapture.h"

#include <memory>

namespace {

// The copied stored values of an element, one line each.
std::string copiedValues(const DisplayItem &element)
{
    QStringList lines;
    for (const AttributeRow *row : element.attributeTable().rows()) {
        if (row->is(AttributeUse::Copied))
            lines << row->storedKey().name() + QLatin1Char('=')
                         + storedValueText(element.primitiveValueForKey(row->storedKey()));
    }
    if (const CalendarImage *picture = element.backgroundImage())
        lines << QStringLiteral("imageMode=%1").arg(picture->imageMode());
    return lines.join(QLatin1Char('\n')).toStdString();
}

const QString BackgroundImageKey = QStringLiteral("backgroundImage");

// What a copy on the clipboard becomes: archived, then read back.
QVariantMap throughTheClipboard(const QVariantMap &dictionary)
{
    return Archive::decode(*Archive::encode(dictionary))->toMap();
}

QVariantMap internalOf(const QVariantMap &dictionary)
{
    return dictionary.value(InternalKey).toMap();
}

class ElementDictionaryTest : public DisplayItemTest
{
protected:
    // Every copied look and place changed from what a new element has.
    static void restyle(DisplayItem &element)
    {
        element.geometry().setBasePoint(QPointF(40.5, 20.5), 0);
        element.geometry().setBasePoint(QPointF(160.5, 20.5), 2);
        element.geometry().setBasePoint(QPointF(160.5, 90.5), 4);
        element.geometry().setBasePoint(QPointF(40.5, 90.5), 6);
        element.setRotation(30);
        element.setFillMode(DisplayItem::GradientFill);
        element.setFillColor(Qt::red);
        element.setFillEndColor(Qt::green);
        element.setFillAngle(45);
        element.setFrameMode(2);
        element.setFrameThickness(3);
        element.setFrameColor(Qt::blue);
        element.setFrameShapeParam0(0.25f);
        element.setShadowEnabled(true);
        element.setShadowBlur(7);
        element.setShadowColor(Qt::darkGray);
        element.setShadowXOffset(-3);
        element.setTopMargin(11);
        element.setRightMargin(2);
        element.setAutoresizeFlags(DisplayItem::WidthFlexible | DisplayItem::TopMarginFlexible);
        element.setAutoresizeLockOverride(true);
        element.setHideWhenExporting(true);
        element.setCornerRadius(5);
        element.setAlpha(0.5f);
        element.setTitle(QStringLiteral("Copied"));
        element.backgroundImage()->setImageMode(CalendarImage::TiledMode);
    }

    static QStringList sorted(QStringList keys)
    {
        keys.sort();
        return keys;
    }

    // A second document, as a paste into another window has it.
    UndoManager otherUndo;
    OVManagedObjectContext other;
};

TEST_F(ElementDictionaryTest, EachKindComesThroughACopyIntoAnotherDocumentWithEqualValues)
{
    other.setUndoManager(&otherUndo);
    auto *note = context.insertNewObject<Note>(NoteDisplayEntity);
    note->setupAfterInsert();
    auto *picture = context.insertNewObject<Note>(NoteDisplayEntity);
    picture->pictureElementSetupAfterInsert();
    for (DisplayItem *original : {item, static_cast<DisplayItem *>(note), static_cast<DisplayItem *>(picture)}) {
        restyle(*original);
        const QVariantMap copy = throughTheClipboard(original->dictionaryRepresentation());
        const bool named = copy.contains(EntityNameKey);
        DisplayItem *pasted = named ? DisplayItem::insertFromDictionaryRepresentation(copy, &other)
                                    : other.insertNewObject<DisplayItem>(DisplayItemEntity);
        ASSERT_NE(pasted, nullptr);
        if (!named)
            pasted->setFromDictionaryRepresentation(copy);
        EXPECT_EQ(pasted->entity(), original->entity());
        EXPECT_EQ(copiedValues(*pasted), copiedValues(*original)) << original->entity()->name().toStdString();
        EXPECT_NE(pasted->guid(), original->guid());
        EXPECT_EQ(pasted->geometry().basePoint(3), original->geometry().basePoint(3)) << "middles made again";
    }
    EventLoopTurn::finish();
    EXPECT_TRUE(otherUndo.undoActionName().isEmpty()) << "the setters named no step of their own";
}

TEST_F(ElementDictionaryTest, TheFormsCarryTheirKeys)
{
    const QVariantMap plain = item->dictionaryRepresentation();
    EXPECT_EQ(sorted(internalOf(plain).keys()), sorted(DisplayItem::copyKeys()));
    EXPECT_EQ(DisplayItem::copyKeys().size(), 34);
    EXPECT_FALSE(plain.contains(EntityNameKey));
    EXPECT_EQ(plain.value(ShowOnAllPagesKey), QVariant(false));
    EXPECT_TRUE(plain.value(RelationshipsKey).toMap().contains(
        BackgroundImageKey));

    auto *note = context.insertNewObject<Note>(NoteDisplayEntity);
    note->setupAfterInsert();
    const QVariantMap noteForm = note->dictionaryRepresentation();
    EXPECT_EQ(noteForm.value(EntityNameKey), QVariant(NoteDisplayEntity));
    EXPECT_EQ(internalOf(noteForm).value(QStringLiteral("noteType")), QVariant(int(Note::TextNote)));

    auto *box = context.insertNewObject<EventDisplay>(EventDisplayEntity);
    EXPECT_TRUE(box->dictionaryRepresentation().isEmpty()) << "event boxes are never copied";

    const QVariantMap look = item->defaultAppearanceDictionary();
    EXPECT_EQ(sorted(internalOf(look).keys()), sorted(DisplayItem::appearanceCopyKeys()));
    EXPECT_EQ(DisplayItem::appearanceCopyKeys().size(), 24);
    EXPECT_TRUE(look.contains(RelationshipsKey));

    const QVariantMap defaults = item->modelDefaultAppearanceDictionary();
    EXPECT_EQ(sorted(internalOf(defaults).keys()), sorted(DisplayItem::appearanceCopyKeys()));
    EXPECT_FALSE(defaults.contains(RelationshipsKey));
    EXPECT_EQ(internalOf(defaults).value(QStringLiteral("cornerRadius")), QVariant(0.0f));
    EXPECT_FALSE(internalOf(defaults).value(QStringLiteral("fillColorData")).isValid()) << "no default: null";
}

TEST_F(ElementDictionaryTest, ALookTurnsTheElementButLeavesItsPlaceSizeAndTitle)
{
    DisplayItem *styled = newItem();
    restyle(*styled);
    item->setTitle(QStringLiteral("Mine"));
    const QPointF corner = item->geometry().basePoint(4);
    item->setAppearanceFromDictionaryRepresentation(throughTheClipboard(styled->defaultAppearanceDictionary()));
    EXPECT_FLOAT_EQ(item->rotation(), 30);
    EXPECT_EQ(item->fillColor(), QColor(Qt::red));
    EXPECT_EQ(item->backgroundImage()->imageMode(), CalendarImage::TiledMode);
    EXPECT_EQ(item->geometry().basePoint(4), corner);
    EXPECT_EQ(item->title(), QStringLiteral("Mine"));
    EXPECT_FALSE(item->hideWhenExporting());
}

TEST_F(ElementDictionaryTest, AnAbsentTitleTravelsAsNullAndEmptiesTheTarget)
{
    auto *untitled = context.insertNewObject<DisplayItem>(DisplayItemEntity);
    const QVariantMap copy = untitled->dictionaryRepresentation();
    EXPECT_FALSE(internalOf(copy).value(QStringLiteral("titleAttributedStringData")).isValid());
    item->setTitle(QStringLiteral("Gone"));
    item->setFromDictionaryRepresentation(throughTheClipboard(copy));
    EXPECT_TRUE(item->title().isEmpty());
    EXPECT_FALSE(untitled->backgroundImage()) << "a new bare element has no picture";
    untitled->setRelationshipsFromDictionaryRep(copy.value(RelationshipsKey).toMap());
    EXPECT_FALSE(untitled->backgroundImage()) << "nothing to make it from";
    untitled->setRelationshipsFromDictionaryRep(
        item->dictionaryRepresentation().value(RelationshipsKey).toMap());
    EXPECT_TRUE(untitled->backgroundImage()) << "made for the entry";
}

// Dictionaries come from outside: what does not fit is skipped, and nothing
// outside the element's own copied rows is ever set.
TEST_F(ElementDictionaryTest, ADictionaryIsReadAsFarAsItMakesSense)
{
    const QString guid = item->guid();
    const LogCapture log;
    const QVariantMap odd{
        {InternalKey,
         QVariantMap{{QStringLiteral("rotation"), 45},
                     {QStringLiteral("alpha"), QStringLiteral("half")},
                     {QStringLiteral("fillColorData"), QByteArray("not an archive")},
                     {QStringLiteral("titleAttributedStringData"), *Archive::encode(QColor(Qt::red))},
                     {QStringLiteral("frameMode"), 1.0e12},
                     {QStringLiteral("locked"), true},
                     {QStringLiteral("guid"), QStringLiteral("taken")},
                     {QStringLiteral("noteType"), 1},
                     {QStringLiteral("calendarLayout"), QStringLiteral("x")},
                     {QStringLiteral("bogus"), 1}}},
        {RelationshipsKey, 5},
        {ShowOnAllPagesKey, true}};
    const std::string before = copiedValues(*item);
    item->setFromDictionaryRepresentation(odd);
    EXPECT_FLOAT_EQ(item->rotation(), 45);
    item->setRotation(0);
    EXPECT_EQ(copiedValues(*item), before) << "nothing else of the element changed";
    EXPECT_FALSE(item->locked());
    EXPECT_EQ(item->guid(), guid);
    EXPECT_EQ(log.linesContaining(QStringLiteral("skipped")).size(), 4) << log.lines().join(QLatin1Char('|')).toStdString();

    for (const QVariant &foreign : {QVariant(QStringLiteral("Calendar")), QVariant(QStringLiteral("Nonsense")), QVariant(7)}) {
        QVariantMap named = odd;
        named.insert(EntityNameKey, foreign);
        item->setFromDictionaryRepresentation(named);
        EXPECT_FLOAT_EQ(item->rotation(), 0) << "refused whole";
        EXPECT_EQ(DisplayItem::insertFromDictionaryRepresentation(named, &context), nullptr);
    }
    for (const QString &notPastable : {EventDisplayEntity}) {
        const QVariantMap named{{EntityNameKey, notPastable}};
        EXPECT_EQ(DisplayItem::insertFromDictionaryRepresentation(named, &context), nullptr) << notPastable.toStdString();
    }
}

TEST_F(ElementDictionaryTest, TheBaseElementIsGreyAndLogsTheLooksItLeavesToItsKinds)
{
    const LogCapture log;
    item->setFactoryAppearance();
    const QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(item->fillColor(), brighterColorByAmount(grey, 0.2));
    EXPECT_EQ(item->frameColor(), brighterColorByAmount(grey, -0.1));
    EXPECT_GT(item->fillColor().lightnessF(), item->frameColor().lightnessF());
    item->restoreToDefaultAppearance();
    item->setupAppearanceAfterInsert();
    EXPECT_EQ(log.linesContaining(QStringLiteral("is not handling")).size(), 2);
}

} // namespace

#include "LayoutFixture.h"

#include "document/DocumentConstants.h"
#include "document/LayoutDictionaryCheck.h"
#include "document/printing/LayoutPageDrawing.h"

#include "elements/items/EventDisplay.h"
#include "elements/items/Note.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridDayLayoutSets.h"
#include "model/CopyKeyValue.h"
#include "model/ModelConstants.h"
#include "platform/archive/Archive.h"

#include <QPainter>

#include <functional>

namespace {

class LayoutDictionaryTest : public LayoutTest
{
protected:
    // A per-page note, a locked month grid on every page, and a page look.
    void designLayout()
    {
        layout->setWidth(600);
        layout->setLeftMargin(20);
        layout->setBackgroundColorMode(2);
        layout->setBackgroundColor(QColor(250, 240, 200));
        layout->setBackgroundEndColor(QColor(20, 40, 80));
        layout->setPrintStride(2);
        addTurnedNoteAndMonthGrid()->setLocked(true);
        settle();
    }

    // Every element's form on every page, and the layout's values.
    static std::string layoutText(const CalendarLayout &layout)
    {
        QVariantMap dictionary = layout.dictionaryRepresentation();
        dictionary.remove(EventAppearancesKey);
        return QString::fromLatin1(Archive::encode(dictionary)->toHex()).toStdString();
    }
};

} // namespace

TEST_F(LayoutDictionaryTest, ALayoutWrittenOutAndReadIntoAFreshDocumentIsTheSame)
{
    designLayout();
    const QVariantMap dictionary = layout->dictionaryRepresentationForTemplate(LayoutDictionaryPurpose::General);
    EXPECT_EQ(dictionary.value(EntityNameKey), CalendarLayoutEntity);
    EXPECT_EQ(dictionary.value(CreatorVersionKey), QStringLiteral("5.0.6"));

    // A document over the same months, as a new one has them.
    CalendarDocument freshDocument;
    CalendarLayout *fresh = nullptr;
    {
        const ScopedClock clock(CalendarDate(2008, 1, 10));
        Calendar *freshCalendar = freshDocument.makeNewCalendar();
        freshCalendar->setStartDate(CalendarDate(2008, 1, 1));
        freshCalendar->setEndDate(CalendarDate(2008, 6, 30));
        fresh = dynamic_cast<CalendarLayout *>(freshCalendar->currentLayout());
    }
    EventLoopTurn::finish();
    freshDocument.undoManager()->removeAllActions();
    ASSERT_EQ(fresh->setFromDictionaryRepresentation(dictionary), QString());
    EXPECT_EQ(layoutText(*fresh), layoutText(*layout));
    // The note became one per page, the grid one on every page, locked.
    int notes = 0;
    int grids = 0;
    for (const DisplayItem *item : fresh->displayItems()) {
        notes += item->isCopiedOntoNewPages();
        grids += item->isGrid();
        EXPECT_EQ(item->locked(), item->isGrid());
    }
    EXPECT_EQ(notes, fresh->layoutPages().size());
    EXPECT_EQ(grids, 1);
    EXPECT_EQ(freshDocument.undoManager()->undoActionName(), localizedUndoActionName("ApplyLayoutTemplateActionName"));
}

TEST_F(LayoutDictionaryTest, ATemplateCarriesNoPerDayLooksOfItsGrids)
{
    designLayout();
    const auto gridRelationships = [this](LayoutDictionaryPurpose purpose) {
        for (const QVariant &form : layout->dictionaryRepresentationForTemplate(purpose)
                                        .value(RelationshipsKey)
                                        .toMap()
                                        .value(DisplayItemsKey)
                                        .toList())
            if (form.toMap().value(EntityNameKey) == GridEntity)
                return form.toMap().value(RelationshipsKey).toMap();
        return QVariantMap();
    };
    const QString dayLayouts = GridDayLayoutSets::layoutsKey(GridCellKind::InInterval);
    EXPECT_TRUE(gridRelationships(LayoutDictionaryPurpose::General).contains(dayLayouts));
    EXPECT_FALSE(gridRelationships(LayoutDictionaryPurpose::Template).contains(dayLayouts));
    EXPECT_TRUE(gridRelationships(LayoutDictionaryPurpose::Template).contains(QStringLiteral("masterTitleDisplayStyle")));
}

TEST_F(LayoutDictionaryTest, ADamagedDictionaryIsRefusedWholeAndChangesNothing)
{
    designLayout();
    const QVariantMap good = layout->dictionaryRepresentation();
    using Damage = std::function<void(QVariantMap &)>;
    const auto inInternal = [](const QString &key, const QVariant &value) {
        return Damage([=](QVariantMap &d) {
            QVariantMap internal = d.value(InternalKey).toMap();
            internal.insert(key, value);
            d.insert(InternalKey, internal);
        });
    };
    const auto inFirstElement = [](const QString &key, const QVariant &value) {
        return Damage([=](QVariantMap &d) {
            QVariantMap relationships = d.value(RelationshipsKey).toMap();
            QVariantList elements = relationships.value(DisplayItemsKey).toList();
            QVariantMap element = elements.first().toMap();
            element.insert(key, value);
            elements[0] = element;
            relationships.insert(DisplayItemsKey, elements);
            d.insert(RelationshipsKey, relationships);
        });
    };
    const struct
    {
        const char *what;
        Damage damage;
    } cases[] = {
        {"an unknown key", [](QVariantMap &d) { d.insert(QStringLiteral("script"), 1); }},
        {"another entity", [](QVariantMap &d) { d.insert(EntityNameKey, QStringLiteral("Calendar")); }},
        {"internal no dictionary", [](QVariantMap &d) { d.insert(InternalKey, QStringLiteral("x")); }},
        {"width of the wrong kind", inInternal(QStringLiteral("width"), QStringLiteral("wide"))},
        {"width zero", inInternal(QStringLiteral("width"), 0)},
        {"width too large", inInternal(QStringLiteral("width"), 1e9)},
        {"negative margin", inInternal(QStringLiteral("leftMargin"), -5)},
        {"unknown interval", inInternal(QStringLiteral("layoutInterval"), 7)},
        {"unknown layout key", inInternal(QStringLiteral("currentPage"), 3)},
        {"colour no archive", inInternal(QStringLiteral("backgroundColorData"), QByteArray("junk"))},
        {"elements no list", [](QVariantMap &d) { d.insert(RelationshipsKey, QVariantMap{{DisplayItemsKey, 3}}); }},
        {"too many elements",
         [](QVariantMap &d) {
             d.insert(RelationshipsKey,
                      QVariantMap{{DisplayItemsKey, QVariantList(LayoutDictionaryCheck::MaxElements + 1,
                                                                 d.value(RelationshipsKey)
                                                                     .toMap()
                                                                     .value(DisplayItemsKey)
                                                                     .toList()
                                                                     .first())}});
         }},
        {"an event box", inFirstElement(EntityNameKey, EventDisplayEntity)},
        {"a calendar as element", inFirstElement(EntityNameKey, QStringLiteral("Calendar"))},
        {"lockedState no bool", inFirstElement(LockedStateKey, QStringLiteral("yes"))},
        {"unknown element key", inFirstElement(QStringLiteral("guid"), QStringLiteral("x"))},
        {"element value of the wrong kind", inFirstElement(InternalKey, QVariantMap{{QStringLiteral("rotation"), "x"}})},
        {"element far off the page", inFirstElement(InternalKey, QVariantMap{{QStringLiteral("basePoint0X"), -2.1e33}})},
        {"page set-up null", [](QVariantMap &d) { d.insert(PrintInfoDataKey, QVariant::fromValue(nullptr)); }},
        {"page set-up no archive", [](QVariantMap &d) { d.insert(PrintInfoDataKey, QByteArray("junk")); }},
    };
    for (const auto &damaged : cases) {
        SCOPED_TRACE(damaged.what);
        QVariantMap dictionary = good;
        damaged.damage(dictionary);
        const std::string before = layoutText(*layout);
        const int elements = int(layout->displayItems().size());
        EXPECT_FALSE(layout->setFromDictionaryRepresentation(dictionary).isEmpty());
        EXPECT_FALSE(layout->applyDictionaryRepToCurrentPage(dictionary).isEmpty());
        EventLoopTurn::finish();
        EXPECT_EQ(layoutText(*layout), before);
        EXPECT_EQ(layout->displayItems().size(), elements);
        EXPECT_FALSE(undo()->canUndo());
    }
}

// The largest numbers a dictionary may hold still draw, at the largest zoom.
TEST_F(LayoutDictionaryTest, AnElementAsFarOutAsTheNumbersGoStillDraws)
{
    designLayout();
    QVariantMap dictionary = layout->dictionaryRepresentation();
    QVariantMap relationships = dictionary.value(RelationshipsKey).toMap();
    QVariantList elements = relationships.value(DisplayItemsKey).toList();
    QVariantMap note = elements.first().toMap();
    QVariantMap internal = note.value(InternalKey).toMap();
    const double far = MaxCopiedNumberMagnitude;
    const std::pair<int, QPointF> corners[] = {{0, {-far, -far}}, {2, {far, -far}}, {4, {far, far}}, {6, {-far, far}}};
    for (const auto &[corner, point] : corners) {
        internal.insert(QStringLiteral("basePoint%1X").arg(corner), point.x());
        internal.insert(QStringLiteral("basePoint%1Y").arg(corner), point.y());
    }
    internal.insert(QStringLiteral("shadowEnabled"), true);
    internal.insert(QStringLiteral("shadowXOffset"), far);
    internal.insert(QStringLiteral("frameThickness"), far);
    note.insert(InternalKey, internal);
    elements[0] = note;
    relationships.insert(DisplayItemsKey, elements);
    dictionary.insert(RelationshipsKey, relationships);
    ASSERT_EQ(layout->applyDictionaryRepToCurrentPage(dictionary), QString());
    const DisplayItem *taken = layout->currentIntervalPage()->arrangedDisplayItems().first();
    ASSERT_EQ(taken->entity()->name(), NoteDisplayEntity);
    EXPECT_FLOAT_EQ(taken->geometry().basePointXf(0), -far);
    EXPECT_FLOAT_EQ(taken->geometry().basePointYf(4), far);

    layout->setScale(400);
    QImage page(QSize(64, 64), QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(4, 4);
    drawLayoutPage(*layout, painter, QRectF(0, 0, 16, 16), ElementDrawingCache::Output::Display);
}

// An event box has no dictionary form: written in, it would make the whole
// dictionary (and a template saved from it) one its reader refuses.
TEST_F(LayoutDictionaryTest, EventBoxesAreLeftOutAndTheRestIsTaken)
{
    designLayout();
    CalendarEvent *event = newEvent(QStringLiteral("Flight"), CalendarDate(2008, 1, 15));
    auto *box = context()->insertNewObject<EventDisplay>(EventDisplayEntity);
    layout->addDisplayItemsObject(box, CalendarLayout::PageScope::CurrentPage);
    box->setupAfterInsert();
    box->setEvent(event);
    settle();
    ASSERT_EQ(layout->currentIntervalPage()->arrangedDisplayItems().size(), 3);
    for (const LayoutDictionaryPurpose purpose : {LayoutDictionaryPurpose::General, LayoutDictionaryPurpose::Template}) {
        const QVariantMap dictionary = layout->dictionaryRepresentationForTemplate(purpose);
        QStringList entities;
        for (const QVariant &form : dictionary.value(RelationshipsKey).toMap().value(DisplayItemsKey).toList())
            entities << form.toMap().value(EntityNameKey).toString();
        EXPECT_EQ(entities, (QStringList{NoteDisplayEntity, GridEntity}));
        EXPECT_EQ(LayoutDictionaryCheck::problem(dictionary, *context()), QString());
    }
    EXPECT_EQ(layout->applyDictionaryRepToCurrentPage(layout->dictionaryRepresentation()), QString());
}

TEST_F(LayoutDictionaryTest, ApplyingToThePageReplacesItsElementsAsOneStep)
{
    designLayout();
    QVariantMap dictionary = layout->dictionaryRepresentation();
    newElement(CalendarLayout::PageScope::CurrentPage);
    settle();
    const int before = int(layout->displayItems().size());
    ASSERT_EQ(layout->applyDictionaryRepToCurrentPage(dictionary), QString());
    // The page's own note and element went; the shared grid stays on the
    // other pages beside the new one.
    EXPECT_EQ(layout->currentIntervalPage()->arrangedDisplayItems().size(), 2);
    EXPECT_EQ(layout->displayItems().size(), before);
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("ApplyLayoutTemplateActionName"));

    // Made for another paper: refused.
    PrintInfo other(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Portrait, QMarginsF()), QString(), 100);
    dictionary.insert(PrintInfoDataKey, *Archive::encode(QVariant::fromValue(other)));
    EXPECT_FALSE(layout->applyDictionaryRepToCurrentPage(dictionary).isEmpty());
}

/*
 * Checks how a page keeps its elements stacked, bottom first, and how old page dates become plain
 * days. The stacking tests give four elements letters, change the order through the page, and
 * compare two readings: the list the page returns and the guids decoded from its stored value. A
 * damaged list is saved and loaded into a second document to see what the repair leaves behind.
 * The arranging function and the date conversion are tried directly, on objects made for the
 * purpose.
 */
#include "LayoutFixture.h"

#include "document/DocumentClasses.h"
#include "document/StackingOrder.h"
#include "platform/archive/Archive.h"
#include "support/LogCapture.h"

#include <QTemporaryDir>

namespace {

// The page's elements bottom first, by the letters the test gave them.
class StackingTest : public LayoutTest
{
protected:
    // Elements are made from a to d, so a starts at the bottom and d on top. The tests count on
    // settle() leaving nothing to undo: one expects canUndo() to be false after a move without
    // effect.
    StackingTest()
    {
        for (const char *name : {"a", "b", "c", "d"})
            names.insert(newElement(CalendarLayout::PageScope::CurrentPage), QString::fromLatin1(name));
        page = layout->currentIntervalPage();
        settle();
    }

    DisplayItem *element(const char *name) const { return names.key(QString::fromLatin1(name)); }
    // Reads the text letter by letter and keeps its order, which matters to moves to the front or
    // back. QHash gives a null pointer for a letter it does not hold.
    QList<DisplayItem *> elements(const char *list) const
    {
        QList<DisplayItem *> result;
        for (const char *name = list; *name; ++name)
            result << names.key(QString(QLatin1Char(*name)));
        return result;
    }
    QString order(const QList<DisplayItem *> &items) const
    {
        QString text;
        // The hash is keyed by pointers to non-const elements, hence the cast. An element without
        // a letter becomes a question mark, so a stray one spoils the comparison instead of
        // vanishing from it.
        for (const DisplayItem *item : items)
            text += names.value(const_cast<DisplayItem *>(item), QStringLiteral("?"));
        return text;
    }
    // What the page stores, by the same letters.
    QString storedOrder() const
    {
        const auto decoded = Archive::decode(page->value(LayoutIntervalPage::keys().arrangedDisplayItemsData));
        QString text;
        // Bytes that do not decode give an empty text, and a guid that belongs to none of the
        // lettered elements adds nothing.
        for (const QVariant &guid : decoded ? decoded->toList() : QVariantList()) {
            for (auto it = names.cbegin(); it != names.cend(); ++it)
                if (it.key()->guid() == guid.toString())
                    text += it.value();
        }
        return text;
    }

    QHash<DisplayItem *, QString> names;
    LayoutIntervalPage *page = nullptr;
};

} // namespace

TEST_F(StackingTest, NewElementsGoOnTopOnceEach)
{
    EXPECT_EQ(order(page->arrangedDisplayItems()), QStringLiteral("abcd"));
    EXPECT_EQ(storedOrder(), QStringLiteral("abcd"));
    // Adding b again must neither lift it to the top nor list it twice.
    page->addDisplayItemsObject(element("b"));
    EXPECT_EQ(order(page->arrangedDisplayItems()), QStringLiteral("abcd"));
    EXPECT_EQ(page->displayItems().size(), 4);
    page->removeDisplayItemsObject(element("b"));
    EXPECT_EQ(order(page->arrangedDisplayItems()), QStringLiteral("acd"));
    EXPECT_EQ(storedOrder(), QStringLiteral("acd"));
}

TEST_F(StackingTest, TheFourMovesAndTheirUndo)
{
    // Plain functions: a table of member-function pointers was read at a
    // misaligned address under the undefined-behaviour sanitizer.
    using Move = void (*)(LayoutIntervalPage &, const QList<DisplayItem *> &);
    const Move front = [](LayoutIntervalPage &p, const QList<DisplayItem *> &items) { p.moveDisplayItemsToFront(items); };
    const Move back = [](LayoutIntervalPage &p, const QList<DisplayItem *> &items) { p.moveDisplayItemsToBack(items); };
    const Move forward = [](LayoutIntervalPage &p, const QList<DisplayItem *> &items) { p.moveDisplayItemsForward(items); };
    const Move backward = [](LayoutIntervalPage &p, const QList<DisplayItem *> &items) {
        p.moveDisplayItemsBackward(items);
    };
    // Orders read bottom first, and each case starts from abcd. For front and back, the first
    // element named ends above the second: ab to the front gives cdba, cd to the back gives dcab.
    // Forward and backward shift the named elements by one place and keep their order: ab forward
    // passes c and gives cabd, cd backward passes b and gives acdb.
    const struct
    {
        const char *name;
        Move move;
        const char *items;
        const char *expected;
    } cases[] = {
        {"front", front, "ab", "cdba"},
        {"front of the top one", front, "d", "abcd"},
        {"back", back, "cd", "dcab"},
        {"forward", forward, "b", "acbd"},
        {"forward of two", forward, "ab", "cabd"},
        {"forward of the top one", forward, "d", "abcd"},
        {"backward", backward, "cd", "acdb"},
        {"backward of the bottom one", backward, "a", "abcd"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Kept as raw bytes, so that a move without effect can be shown to leave the very same
        // value.
        const QByteArray stored = page->value(LayoutIntervalPage::keys().arrangedDisplayItemsData);
        c.move(*page, elements(c.items));
        // The move's undo step has to be closed before the undo manager is asked about it.
        EventLoopTurn::finish();
        EXPECT_EQ(order(page->arrangedDisplayItems()), QString::fromLatin1(c.expected));
        EXPECT_EQ(storedOrder(), QString::fromLatin1(c.expected));
        if (QString::fromLatin1(c.expected) == QStringLiteral("abcd")) {
            EXPECT_FALSE(undo()->canUndo()) << "nothing moved, nothing written";
            EXPECT_EQ(page->value(LayoutIntervalPage::keys().arrangedDisplayItemsData), stored);
            continue;
        }
        undo()->undo();
        EXPECT_EQ(order(page->arrangedDisplayItems()), QStringLiteral("abcd"));
        undo()->redo();
        EXPECT_EQ(order(page->arrangedDisplayItems()), QString::fromLatin1(c.expected));
        // Back to abcd with nothing left to undo, for the next case. The cases that skip this
        // point have changed nothing.
        undo()->undo();
        settle();
    }
}

TEST_F(StackingTest, ADamagedOrderIsRepairedLoggedAndStoredCleanOnReopening)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calendar.xml"));
    const QString a = element("a")->guid(), b = element("b")->guid(), c = element("c")->guid(),
                  d = element("d")->guid();
    const QString pageURI = page->objectURI();
    const auto reopenWith = [&](const QByteArray &stored) {
        // Writes the bytes straight over the stored order, past the methods that move elements,
        // and then goes through a file so that a fresh context has to read them.
        page->setValue(LayoutIntervalPage::keys().arrangedDisplayItemsData, stored);
        QString error;
        EXPECT_TRUE(context()->save(path, &error)) << error.toStdString();
        auto reopened = std::make_unique<CalendarDocument>();
        EXPECT_TRUE(reopened->managedObjectContext()->load(path, &error)) << error.toStdString();
        return reopened;
    };
    // Finds the same page in the other document by its URI. The order is asked for first and the
    // stored value read after it, and the two must agree.
    const auto orderIn = [&](CalendarDocument &reopened) {
        auto *again = dynamic_cast<LayoutIntervalPage *>(reopened.managedObjectContext()->objectWithURI(pageURI));
        QStringList guids;
        for (const DisplayItem *item : again->arrangedDisplayItems())
            guids << item->guid();
        const auto stored = Archive::decode(again->value(LayoutIntervalPage::keys().arrangedDisplayItemsData));
        EXPECT_EQ(stored ? stored->toStringList() : QStringList(), guids) << "stored again as shown";
        return guids;
    };

    {
        // c is listed twice, b is missing, and one guid belongs to no element.
        LogCapture log;
        // From the bottom: c takes its first place, lost is dropped, a follows, the second c is
        // passed over, d follows, and b, which was not listed, goes on top.
        const auto reopened = reopenWith(*Archive::encode(QStringList{c, QStringLiteral("lost"), a, c, d}));
        const QStringList withB = QStringList{c, a, d, b};
        EXPECT_EQ(orderIn(*reopened), withB);
        EXPECT_EQ(log.linesContaining(QStringLiteral("display item missing for guid lost")).size(), 1);
        EXPECT_EQ(log.linesContaining(QStringLiteral("listed more than once")).size(), 1);
        EXPECT_EQ(log.linesContaining(QStringLiteral("count mismatch occured in the layout Monthly's interval page for 20080101"))
                      .size(),
                  1);
    }
    {
        // Unreadable: every element by guid, and a line saying so.
        LogCapture log;
        // The length is given because the second byte is zero and would otherwise end the text.
        const auto reopened = reopenWith(QByteArray("\xff\x00garbage", 9));
        QStringList byGuid{a, b, c, d};
        byGuid.sort();
        EXPECT_EQ(orderIn(*reopened), byGuid);
        EXPECT_EQ(log.linesContaining(QStringLiteral("does not read back")).size(), 1);
    }
    {
        LogCapture log;
        // A sound order, the reverse of the one the elements were made in. Loading it must log
        // nothing about arranging and leave no unsaved change.
        const auto reopened = reopenWith(*Archive::encode(QStringList{d, c, b, a}));
        EXPECT_EQ(orderIn(*reopened), (QStringList{d, c, b, a}));
        EXPECT_TRUE(log.linesContaining(QStringLiteral("buildArrangedDisplayItems")).isEmpty()) << "a clean order";
        EXPECT_FALSE(reopened->managedObjectContext()->hasChanges());
    }
}

TEST(StackingOrderTest, ElementsNoListCanPlaceGoOnTopByGuid)
{
    registerDocumentClasses();
    OVManagedObjectContext context;
    const auto element = [&context](const char *guid) {
        auto *item = context.insertNewObject<DisplayItem>(DisplayItemEntity);
        item->setPrimitiveValue(DisplayItem::keys().guid, QString::fromLatin1(guid));
        return item;
    };
    // Two elements have the guid t, so the listed t cannot tell which is meant and is reported as
    // unknown. Of the five elements y alone is placed; the other four go above it sorted by guid:
    // the empty one, the twins in the order given, then x.
    DisplayItem *x = element("x"), *twin1 = element("t"), *twin2 = element("t"), *none = element(""), *y = element("y");
    StackingOrder::Mismatch mismatch;
    const QList<DisplayItem *> order = StackingOrder::arranged({QStringLiteral("y"), QStringLiteral("t")},
                                                               {twin1, x, none, twin2, y}, &mismatch);
    EXPECT_EQ(order, (QList<DisplayItem *>{y, none, twin1, twin2, x})) << "a shared guid places neither";
    EXPECT_EQ(mismatch.unknownGuids, QStringList{QStringLiteral("t")});
    EXPECT_EQ(mismatch.unplacedCount, 4);
}

TEST_F(LayoutTest, OldPageDatesAfterNoonBelongToTheNextDay)
{
    // Dates go to the nearer midnight, with noon itself staying on its day: 12:00 on 4 March is 4
    // March, one second later is 5 March.
    const struct
    {
        CalendarDate stored;
        CalendarDate day;
    } cases[] = {
        {CalendarDate(2008, 3, 4, 23, 0), CalendarDate(2008, 3, 5)},
        {CalendarDate(2008, 3, 4, 6, 0), CalendarDate(2008, 3, 4)},
        {CalendarDate(2008, 3, 4, 12, 0), CalendarDate(2008, 3, 4)},
        {CalendarDate(2008, 3, 4, 12, 0, 1), CalendarDate(2008, 3, 5)},
        {CalendarDate(2008, 3, 4), CalendarDate(2008, 3, 4)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.descriptionNoTimeZone().toStdString());
        auto *old = context()->insertNewObject<LayoutIntervalPage>(QStringLiteral("LayoutIntervalPage"));
        old->setPrimitiveValue(LayoutIntervalPage::keys().date, c.stored);
        EXPECT_TRUE(old->fixDateBoundaries504());
        EXPECT_EQ(old->date(), c.day);
        EXPECT_EQ(old->dateString(), c.day.descriptionDateOnly());
        EXPECT_FALSE(old->fixDateBoundaries504()) << "once converted, the string stands";
    }
    // A page without a date counts as converted too and stays without one. setDate() then drops
    // the time instead of rounding it: 17:30 on 6 May stays 6 May.
    auto *blank = context()->insertNewObject<LayoutIntervalPage>(QStringLiteral("LayoutIntervalPage"));
    EXPECT_TRUE(blank->fixDateBoundaries504());
    EXPECT_TRUE(blank->date().isNull());
    blank->setDate(CalendarDate(2008, 5, 6, 17, 30));
    EXPECT_EQ(blank->date(), CalendarDate(2008, 5, 6));
}

#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"
#include "platform/values/CalendarDate.h"
#include "tests/platform/store/StoreTestModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class XmlStoreTest : public ::testing::Test
{
protected:
    ~XmlStoreTest() override { EventLoopTurn::finish(); }

    QString path() const { return dir.filePath(QStringLiteral("calendar.xml")); }
    void writeFile(const QByteArray &content) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(XmlStoreTest, SaveAndReopenKeepObjectsValuesAndIdentifiers)
{
    ManagedObjectContext saved(storeTestModel());
    ManagedObject *owner = saved.insertNewObject(QStringLiteral("Owner"));
    const std::pair<const char *, QVariant> values[] = {
        {"name", QStringLiteral("tab\there, line\nbreak, return\r, control \x01, <&> \"quoted\"  ")},
        {"flag", false},
        {"small", qint16(-32768)},
        {"medium", qint32(2147483647)},
        {"large", qint64(-9007199254740993LL)},
        {"ratio", 0.1f},
        {"precise", 1.0 / 3.0},
        {"day", QVariant::fromValue(CalendarDate(2024, 2, 29, 23, 59, 58))},
        {"blob", QByteArray("\x00\xff binary", 9)},
        {"cache", 42},
        {"label", QStringLiteral("transient")},
    };
    for (const auto &[key, value] : values)
        owner->setValueForKey(value, QString::fromLatin1(key));
    ManagedObject *item = saved.insertNewObject(QStringLiteral("VerySpecialItem"));
    ManagedObject *plain = saved.insertNewObject(QStringLiteral("Item"));
    ManagedObject *tag = saved.insertNewObject(QStringLiteral("Tag"));
    ManagedObject *badge = saved.insertNewObject(QStringLiteral("Badge"));
    ManagedObject *deleted = saved.insertNewObject(QStringLiteral("Item"));
    owner->setObjectsForKey({item, plain}, QStringLiteral("items"));
    owner->setObjectForKey(badge, QStringLiteral("badge"));
    tag->setObjectsForKey({plain, item}, QStringLiteral("items"));
    const QString deletedURI = deleted->objectURI();
    saved.deleteObject(deleted);
    QString error;
    ASSERT_TRUE(saved.save(path(), &error)) << qPrintable(error);
    EXPECT_FALSE(saved.hasChanges());

    ManagedObjectContext loaded(storeTestModel());
    ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);
    EXPECT_EQ(loaded.storeIdentifier(), saved.storeIdentifier());
    EXPECT_EQ(loaded.registeredObjects().size(), 5);
    ManagedObject *owner2 = loaded.objectWithURI(owner->objectURI());
    ASSERT_TRUE(owner2);
    for (const auto &[key, value] : values) {
        const QString name = QString::fromLatin1(key);
        if (owner->entity()->attribute(name)->transient)
            EXPECT_FALSE(owner2->valueForKey(name).isValid()) << key << " is never stored";
        else
            EXPECT_EQ(owner2->valueForKey(name), value) << key;
    }
    ManagedObject *item2 = loaded.objectWithURI(item->objectURI());
    ManagedObject *plain2 = loaded.objectWithURI(plain->objectURI());
    ASSERT_TRUE(item2 && plain2);
    EXPECT_EQ(item2->entity()->name(), QStringLiteral("VerySpecialItem"));
    EXPECT_EQ(owner2->objectsForKey(QStringLiteral("items")).toList(), (QList<ManagedObject *>{item2, plain2}));
    EXPECT_EQ(item2->objectForKey(QStringLiteral("owner")), owner2);
    EXPECT_EQ(owner2->objectForKey(QStringLiteral("badge")), loaded.objectWithURI(badge->objectURI()));
    EXPECT_EQ(plain2->objectsForKey(QStringLiteral("tags")).first(), loaded.objectWithURI(tag->objectURI()));
    EXPECT_EQ(loaded.objectWithURI(deletedURI), nullptr);
    EXPECT_FALSE(loaded.hasChanges());

    // New objects never reuse an identifier of the file.
    ManagedObject *fresh = loaded.insertNewObject(QStringLiteral("Item"));
    EXPECT_NE(fresh->objectURI(), deletedURI);
}

TEST_F(XmlStoreTest, DamagedFilesAreRefusedWithTheirLineAndLoadNothing)
{
    ManagedObjectContext source(storeTestModel());
    ManagedObject *owner = source.insertNewObject(QStringLiteral("Owner"));
    owner->addObjectForKey(source.insertNewObject(QStringLiteral("Item")), QStringLiteral("items"));
    QString error;
    ASSERT_TRUE(source.save(path(), &error));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();

    auto replaced = [&](const char *from, const char *to) { return QByteArray(good).replace(from, to); };
    const QByteArray itemsLine = good.mid(good.indexOf("<to-many"), good.indexOf("</to-many>") - good.indexOf("<to-many"));
    struct Case
    {
        const char *name;
        QByteArray content;
        const char *complaint;
    };
    const Case cases[] = {
        {"truncated", good.left(good.size() * 2 / 3), "line"},
        {"empty", QByteArray(), "line 1"},
        {"dangling reference", QByteArray(good).replace(itemsLine, itemsLine + " p99"), "missing object p99"},
        {"unknown entity", replaced("entity=\"Item\"", "entity=\"Nonsense\""), "unknown entity"},
        {"unknown attribute", replaced("name=\"name\"", "name=\"nonsense\""), "no stored attribute"},
        {"bad value", replaced(">-1<", ">minus one<"), "bad value"},
        {"wrong type", replaced("type=\"int32\"", "type=\"string\""), "not of type"},
        {"one-sided relationship", replaced("<to-one name=\"owner\">p1</to-one>", ""), "does not match its inverse"},
        {"newer format", replaced("format=\"1\"", "format=\"9\""), "newer version"},
        {"document type", replaced("<calendar-store", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><calendar-store"),
         "document type"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.content);
        ManagedObjectContext target(storeTestModel());
        ManagedObject *existing = target.insertNewObject(QStringLiteral("Tag"));
        QString message;
        EXPECT_FALSE(target.load(path(), &message));
        EXPECT_TRUE(message.contains(QLatin1StringView(c.complaint))) << qPrintable(message);
        EXPECT_TRUE(message.contains(QStringLiteral("line "))) << qPrintable(message);
        EXPECT_EQ(target.registeredObjects(), QList<ManagedObject *>{existing}) << "the content stays as it was";
    }
}

namespace {

// Wakes up the way an old document's objects do: by adding what newer
// documents store.
class BadgeAddingAnItemOnWake : public ManagedObject
{
public:
    static inline bool addItem = false;

    void awakeFromFetch() override
    {
        if (addItem)
            managedObjectContext()->insertNewObject(QStringLiteral("Item"))->setValueForKey(QStringLiteral("woken"),
                                                                                          QStringLiteral("title"));
    }
};

} // namespace

TEST_F(XmlStoreTest, ObjectsMadeWhileWakingUpAreFullyRegisteredWithoutAnUndoStep)
{
    const ManagedObjectClassRegistry::ScopedRegistration badge(
        QStringLiteral("Badge"), ManagedObjectClassRegistry::factoryOf<BadgeAddingAnItemOnWake>());
    {
        ManagedObjectContext source(storeTestModel());
        source.insertNewObject(QStringLiteral("Badge"));
        QString error;
        ASSERT_TRUE(source.save(path(), &error)) << qPrintable(error);
    }
    BadgeAddingAnItemOnWake::addItem = true;
    UndoManager undo;
    ManagedObjectContext reopened(storeTestModel());
    reopened.setUndoManager(&undo);
    QString error;
    const bool loaded = reopened.load(path(), &error);
    BadgeAddingAnItemOnWake::addItem = false;
    ASSERT_TRUE(loaded) << qPrintable(error);
    EventLoopTurn::finish();

    FetchRequest items;
    items.entityName = QStringLiteral("Item");
    const QList<ManagedObject *> woken = reopened.executeFetchRequest(items);
    ASSERT_EQ(woken.size(), 1);
    EXPECT_TRUE(reopened.insertedObjects().contains(woken.front())) << "the upgrade is a change to save";
    EXPECT_FALSE(undo.canUndo()) << "opening a document is not an undoable step";

    // A later, ordinary edit of the woken object is undoable like any other.
    reopened.deleteObject(woken.front());
    EventLoopTurn::finish();
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EventLoopTurn::finish();
    EXPECT_EQ(reopened.executeFetchRequest(items).size(), 1);
}

/*
 * Saves graphs of the small test model to an XML file, reads them into fresh contexts and
 * compares, or writes the file's text by hand and checks what is loaded or refused. Tests on
 * damaged files pass variants of a good text to expectEachRefused; tests on data save through
 * saveOwnersHolding and hand the URIs it collects to expectOwnersReadBackHolding. An object has
 * another address in each context, so the two sides are matched by URI. Tests that count undo
 * steps finish the event loop turn between groups of changes, because the changes of a turn make
 * one step.
 */
#include "platform/files/FolderHandle.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/XmlStoreWriter.h"
#include "platform/undo/UndoManager.h"
#include "platform/values/CalendarDate.h"
#include "tests/platform/store/GraphState.h"
#include "tests/platform/store/StoreTestModel.h"
#include "tests/support/BoundedRun.h"
#include "tests/support/StoreFormatText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// googletest makes a new fixture for each test, so no test sees a file another one left; within a
// test the one path is written over as often as needed.
class XmlStoreTest : public ::testing::Test
{
protected:
    // Runs when the contexts and undo managers of the test body are already gone, being its
    // locals, and before dir removes the folder. A failed ASSERT_ can end a test early, so the
    // turn is finished here and not left to the end of each test.
    ~XmlStoreTest() override { EventLoopTurn::finish(); }

    QString path() const { return dir.filePath(QStringLiteral("calendar.xml")); }
    // WriteOnly cuts an existing file to nothing first, so a shorter text leaves no tail of a
    // longer one. The QFile closes on return, and the path can be loaded at once.
    void writeFile(const QByteArray &content) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    struct DamagedFile
    {
        const char *name;
        QByteArray content;
        // A part of the expected message; it is matched as a substring, so the words around it may
        // change.
        const char *complaint;
    };
    // Each is refused with its complaint and line, leaving the content alone.
    void expectEachRefused(std::initializer_list<DamagedFile> files) const;
    // `context` saved, and the file's text.
    void saveAndRead(ManagedObjectContext &context, QByteArray *written) const
    {
        QString error;
        // A failed ASSERT_ leaves this helper but not the test that called it, and the output then
        // keeps what it held. A test that must not go on wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(context.save(path(), &error)) << qPrintable(error);
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        *written = file.readAll();
    }
    // One owner for each blob, saved; `uris` are the owners'.
    void saveOwnersHolding(const QList<QByteArray> &blobs, QStringList *uris) const
    {
        // This context ends with the method, so the URIs are what is left to find the owners by.
        // One is appended for each blob, in the same order; the caller's list has to start empty,
        // or the places no longer match in expectOwnersReadBackHolding.
        ManagedObjectContext saved(storeTestModel());
        for (const QByteArray &blob : blobs) {
            ManagedObject *owner = saved.insertNewObject(QStringLiteral("Owner"));
            owner->setValueForKey(blob, QStringLiteral("blob"));
            uris->append(owner->objectURI());
        }
        QString error;
        ASSERT_TRUE(saved.save(path(), &error)) << qPrintable(error);
    }
    // Pairs uris[index] with blobs[index], so there must be at least as many URIs as blobs. The
    // values are compared as QByteArray, for which null and empty are equal: an owner without a
    // blob passes for one with empty data, and a test that needs the difference compares QVariants
    // instead.
    void expectOwnersReadBackHolding(const QStringList &uris, const QList<QByteArray> &blobs) const
    {
        ManagedObjectContext loaded(storeTestModel());
        QString error;
        ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);
        for (qsizetype index = 0; index < blobs.size(); ++index)
            EXPECT_EQ(loaded.objectWithURI(uris[index])->valueForKey(QStringLiteral("blob")).toByteArray(), blobs[index])
                << index;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(XmlStoreTest, SaveAndReopenKeepObjectsValuesAndIdentifiers)
{
    ManagedObjectContext saved(storeTestModel());
    ManagedObject *owner = saved.insertNewObject(QStringLiteral("Owner"));
    // The same table sets the values and checks them after loading. They sit at edges: the lowest
    // int16, the highest int32, an int64 of magnitude 2^53 + 1 that no double holds, fractions
    // with no exact binary form, a leap day, and text with a control character XML cannot carry.
    // The blob states its length of 9 because its first byte is zero, where a plain C string would
    // end.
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
    // The owner of both items follows from setting this side, as the check of item2's owner after
    // the reload shows. A VerySpecialItem may stand where the model names Item, being two levels
    // below it.
    owner->setObjectsForKey({item, plain}, QStringLiteral("items"));
    owner->setObjectForKey(badge, QStringLiteral("badge"));
    tag->setObjectsForKey({plain, item}, QStringLiteral("items"));
    const QString deletedURI = deleted->objectURI();
    // Deleted before the first save, so the file never holds it. Its URI is taken beforehand,
    // while the object is still there to be asked.
    saved.deleteObject(deleted);
    QString error;
    ASSERT_TRUE(saved.save(path(), &error)) << qPrintable(error);
    EXPECT_FALSE(saved.hasChanges());

    ManagedObjectContext loaded(storeTestModel());
    ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);
    EXPECT_EQ(loaded.storeIdentifier(), saved.storeIdentifier());
    // The owner, the two items, the tag and the badge; the deleted item is not counted.
    EXPECT_EQ(loaded.registeredObjects().size(), 5);
    ManagedObject *owner2 = loaded.objectWithURI(owner->objectURI());
    ASSERT_TRUE(owner2);
    for (const auto &[key, value] : values) {
        const QString name = QString::fromLatin1(key);
        // In this table that is cache and label: they held 42 and a text before the save and come
        // back with no value.
        if (owner->entity()->attribute(name)->transient)
            EXPECT_FALSE(owner2->valueForKey(name).isValid()) << key << " is never stored";
        else
            EXPECT_EQ(owner2->valueForKey(name), value) << key;
    }
    ManagedObject *item2 = loaded.objectWithURI(item->objectURI());
    ManagedObject *plain2 = loaded.objectWithURI(plain->objectURI());
    ASSERT_TRUE(item2 && plain2);
    EXPECT_EQ(item2->entity()->name(), QStringLiteral("VerySpecialItem"));
    // Compared as lists, so the order within a to-many relationship must survive as well as its
    // members.
    EXPECT_EQ(owner2->objectsForKey(QStringLiteral("items")).toList(), (QList<ManagedObject *>{item2, plain2}));
    EXPECT_EQ(item2->objectForKey(QStringLiteral("owner")), owner2);
    EXPECT_EQ(owner2->objectForKey(QStringLiteral("badge")), loaded.objectWithURI(badge->objectURI()));
    EXPECT_EQ(plain2->objectsForKey(QStringLiteral("tags")).first(), loaded.objectWithURI(tag->objectURI()));
    EXPECT_EQ(loaded.objectWithURI(deletedURI), nullptr);
    EXPECT_FALSE(loaded.hasChanges());

    // New objects never reuse an identifier of the file.
    ManagedObject *fresh = loaded.insertNewObject(QStringLiteral("Item"));
    // The deleted item was the sixth object made and the file's highest identifier is p5. Counting
    // on from what the file holds would give p6 a second time, so the count itself has to be
    // stored.
    EXPECT_NE(fresh->objectURI(), deletedURI);
}

namespace {

// The owners of a context in the order of their identifiers, the same in
// every context that holds the same graph.
QList<ManagedObject *> ownersInOrder(const ManagedObjectContext &context)
{
    QList<ManagedObject *> owners;
    for (ManagedObject *object : context.registeredObjects())
        if (object->entity()->name() == QLatin1String("Owner"))
            owners << object;
    // Sorting makes a position mean the same object in two contexts of one store, whatever order
    // registeredObjects gives. URIs compare as text, so p10 comes before p2; this does not matter,
    // as both contexts are sorted in the same way.
    std::sort(owners.begin(), owners.end(),
              [](const ManagedObject *a, const ManagedObject *b) { return a->objectURI() < b->objectURI(); });
    return owners;
}

// Edits as a user makes them, each turn an undo step: every owner given
// more values than the file held and one taken away, then every fifth
// deleted with its items.
void editOwners(ManagedObjectContext &context)
{
    // Taken once, before any change, since both loops go by position in it: the owners deleted are
    // those at 0, 5, 10 and so on, the same ones in two contexts that hold the same graph.
    const QList<ManagedObject *> owners = ownersInOrder(context);
    for (qsizetype index = 0; index < owners.size(); ++index) {
        ManagedObject *owner = owners[index];
        owner->setValueForKey(qint32(index), QStringLiteral("medium"));
        owner->setValueForKey(index / 3.0, QStringLiteral("precise"));
        owner->setValueForKey(QByteArray::number(index), QStringLiteral("blob"));
        owner->setValueForKey(!owner->valueForKey(QStringLiteral("flag")).toBool(), QStringLiteral("flag"));
        // An invalid QVariant takes the value away and leaves the owner without a name, which
        // differs from the model's default "untitled".
        owner->setValueForKey(QVariant(), QStringLiteral("name"));
    }
    // Finishing the turn here makes the values one undo step and the deletions the next. The test
    // that calls this undoes and redoes exactly twice and relies on that split.
    EventLoopTurn::finish();
    for (qsizetype index = 0; index < owners.size(); index += 5)
        context.deleteObject(owners[index]);
    EventLoopTurn::finish();
}

} // namespace

// A file's objects are made a block of each entity at a time, with their
// values in one arena, and must behave as the objects made in the session
// do: the same graph made in the session and read from its file goes
// through the same edits, undo and redo, deletion and saving.
TEST_F(XmlStoreTest, ObjectsReadFromAFileTakeEditsUndoAndDeletionAsTheSessionsOwn)
{
    // Declared before its context and so destroyed after it; the same order is kept for readUndo
    // and read below.
    UndoManager madeUndo;
    ManagedObjectContext made(storeTestModel());
    made.setUndoManager(&madeUndo);
    // Several blocks of each entity; owners that hold the same few values,
    // as the looks of a calendar's events do, and items a title each.
    for (int index = 0; index < 3000; ++index) {
        // Four names recur, so an owner holds the same stored values as the one four places back,
        // while no two items share a title. Odd positions give an Item and even ones a
        // SpecialItem, so objects of three entities are made in turn.
        ManagedObject *owner = made.insertNewObject(QStringLiteral("Owner"));
        owner->setValueForKey(QStringLiteral("owner %1").arg(index % 4), QStringLiteral("name"));
        owner->setValueForKey(false, QStringLiteral("flag"));
        ManagedObject *item = made.insertNewObject(index % 2 ? QStringLiteral("Item") : QStringLiteral("SpecialItem"));
        item->setValueForKey(QStringLiteral("item %1").arg(index), QStringLiteral("title"));
        owner->addObjectForKey(item, QStringLiteral("items"));
    }
    EventLoopTurn::finish();
    // Drops the step of building the graph, once its turn is finished. Both undo managers then
    // start the edits with nothing to undo, as the context read from the file has no such step.
    madeUndo.removeAllActions();
    QString error;
    ASSERT_TRUE(made.save(path(), &error)) << qPrintable(error);

    UndoManager readUndo;
    auto read = std::make_unique<ManagedObjectContext>(storeTestModel());
    read->setUndoManager(&readUndo);
    ASSERT_TRUE(read->load(path(), &error)) << qPrintable(error);
    // The state to which both contexts must return after two undos. Comparing the two before any
    // edit also tells a fault of loading from a fault of editing.
    const QString asSaved = graphState(made);
    ASSERT_EQ(graphState(*read), asSaved);

    editOwners(made);
    editOwners(*read);
    const QString edited = graphState(made);
    EXPECT_EQ(graphState(*read), edited);
    // The first undo brings back the deleted owners with their items, the second the values from
    // before the edits. Each manager works on its own context, so both are driven alike.
    for (UndoManager *undo : {&madeUndo, &readUndo}) {
        undo->undo();
        undo->undo();
    }
    EXPECT_EQ(graphState(made), asSaved);
    EXPECT_EQ(graphState(*read), asSaved);
    // Redo goes forward again, the values first and then the deletions, and must end in the state
    // recorded after the edits.
    for (UndoManager *undo : {&madeUndo, &readUndo}) {
        undo->redo();
        undo->redo();
    }
    EXPECT_EQ(graphState(*read), edited);

    ASSERT_TRUE(read->save(path(), &error)) << qPrintable(error);
    // The context is ended before the file is read again, so what reread holds comes from the file
    // and not from objects still in memory.
    read.reset();
    ManagedObjectContext reread(storeTestModel());
    ASSERT_TRUE(reread.load(path(), &error)) << qPrintable(error);
    EXPECT_EQ(graphState(reread), edited);
}

// A leading U+FEFF is text like any other, whether the string is written as
// it is or, holding a character XML cannot carry, as base64.
TEST_F(XmlStoreTest, TextComesBackExactlyThroughSaveAfterSave)
{
    // The first text can be written as it is; the other two hold control characters and take the
    // base64 way. The last begins with two marks, so dropping just one of them would show too.
    const QString texts[] = {
        QStringLiteral("\uFEFFplain"),
        QStringLiteral("\uFEFFcontrol \x01"),
        QStringLiteral("\uFEFF\uFEFF\x02twice"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        auto context = std::make_unique<ManagedObjectContext>(storeTestModel());
        const QString uri = context->insertNewObject(QStringLiteral("Item"))->objectURI();
        context->objectWithURI(uri)->setValueForKey(text, QStringLiteral("title"));
        QString error;
        // The second round saves what the first one read, so a mark lost or added by either saving
        // or loading shows, even if one pass alone seemed right. The context is replaced in each
        // round; the item is therefore looked up by its URI and never kept as a pointer.
        for (int save = 1; save <= 2; ++save) {
            ASSERT_TRUE(context->save(path(), &error)) << qPrintable(error);
            context = std::make_unique<ManagedObjectContext>(storeTestModel());
            ASSERT_TRUE(context->load(path(), &error)) << qPrintable(error);
            EXPECT_EQ(context->objectWithURI(uri)->valueForKey(QStringLiteral("title")).toString(), text) << save;
        }
    }
}

namespace {

void XmlStoreTest::expectEachRefused(std::initializer_list<DamagedFile> files) const
{
    // Each file gets a context of its own, so one refusal cannot influence the next. The tag put
    // in beforehand is the witness that load changes nothing when it fails: it must still be the
    // one registered object, the very same pointer and not an equal copy. SCOPED_TRACE adds the
    // case's name to a failure, as the checks are the same lines for every case.
    for (const DamagedFile &file : files) {
        SCOPED_TRACE(file.name);
        writeFile(file.content);
        ManagedObjectContext target(storeTestModel());
        ManagedObject *existing = target.insertNewObject(QStringLiteral("Tag"));
        QString message;
        EXPECT_FALSE(target.load(path(), &message));
        EXPECT_TRUE(message.contains(QLatin1StringView(file.complaint))) << qPrintable(message);
        EXPECT_TRUE(message.contains(QStringLiteral("line "))) << qPrintable(message);
        EXPECT_EQ(target.registeredObjects(), QList<ManagedObject *>{existing}) << "the content stays as it was";
    }
}

} // namespace

TEST_F(XmlStoreTest, DamagedFilesAreRefusedWithTheirLineAndLoadNothing)
{
    const QByteArray good = firstFormatStoreFile();
    // Works on a copy, because QByteArray::replace changes the array it is called on, and replaces
    // every occurrence: the int32 case alters both medium and rank. A pattern that no longer
    // occurs leaves the good text as it is; that is then not refused, and the case fails instead
    // of passing for nothing.
    auto replaced = [&](const char *from, const char *to) { return QByteArray(good).replace(from, to); };
    // Runs from the opening tag up to but not including the closing one. Appending " p99"
    // therefore adds a second reference inside the element, while the case that removes the
    // element has to add the closing tag to its pattern.
    const QByteArray itemsLine = good.mid(good.indexOf("<to-many"), good.indexOf("</to-many>") - good.indexOf("<to-many"));
    expectEachRefused({
        {"truncated", good.left(good.size() * 2 / 3), "line"},
        {"empty", QByteArray(), "line 1"},
        {"dangling reference", QByteArray(good).replace(itemsLine, itemsLine + " p99"), "missing object p99"},
        {"unknown entity", replaced("entity=\"Item\"", "entity=\"Nonsense\""), "unknown entity"},
        {"unknown attribute", replaced("name=\"name\"", "name=\"nonsense\""), "no stored attribute"},
        {"bad value", replaced(">-1<", ">minus one<"), "bad value"},
        {"wrong type", replaced("type=\"int32\"", "type=\"string\""), "not of type"},
        // The side files leave out cannot stand for the side they write.
        {"one-sided relationship", QByteArray(good).replace(itemsLine + "</to-many>", ""), "does not match its inverse"},
        {"newer format", replaced("format=\"1\"", "format=\"9\""), "newer version"},
        {"document type", replaced("<calendar-store", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><calendar-store"),
         "document type"},
    });
}

TEST_F(XmlStoreTest, DamagedFilesOfTheCurrentFormatAreRefusedToo)
{
    // Identifiers follow the order of insertion, and the replacements below depend on it: the
    // first owner is p1, its item p2, its badge p3 and the second owner p4. Inserting another
    // object in between would shift them.
    ManagedObjectContext source(storeTestModel());
    ManagedObject *owner = source.insertNewObject(QStringLiteral("Owner"));
    owner->setValueForKey(qint32(7), QStringLiteral("medium"));
    owner->addObjectForKey(source.insertNewObject(QStringLiteral("Item")), QStringLiteral("items"));
    owner->setObjectForKey(source.insertNewObject(QStringLiteral("Badge")), QStringLiteral("badge"));
    // Left at its defaults, so it is written as an empty element. That gives the cases below one
    // short text to replace by an owner, item or badge of their own.
    source.insertNewObject(QStringLiteral("Owner"));
    QString error;
    ASSERT_TRUE(source.save(path(), &error));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    // These four checks guard the patterns used below. If the writer's spelling changes, the test
    // stops here with the file's text and not later with a case that was never damaged.
    ASSERT_TRUE(good.contains("<a n=\"medium\">7</a>")) << good.constData();
    ASSERT_TRUE(good.contains("<r n=\"items\">p2</r>")) << good.constData();
    ASSERT_TRUE(good.contains("<r n=\"badge\">p3</r>")) << good.constData();
    ASSERT_TRUE(good.contains("<o e=\"Owner\" id=\"p4\"/>")) << good.constData();
    EXPECT_FALSE(good.contains("<r n=\"owner\">")) << "one side of each relationship is written";

    auto replaced = [&](const char *from, const char *to) { return QByteArray(good).replace(from, to); };
    // Each case changes one thing in a file that is otherwise good. In the case of a to-one given
    // twice, p4 is first turned from an owner into a badge: both references then name an object of
    // the right entity, and the repetition is the one fault left.
    expectEachRefused({
        {"unknown entity", replaced("e=\"Item\"", "e=\"Nonsense\""), "unknown entity"},
        {"unknown attribute", replaced("n=\"medium\"", "n=\"nonsense\""), "no stored attribute"},
        {"bad value", replaced(">7<", ">seven<"), "bad value"},
        {"no value with a value", replaced("<a n=\"medium\">", "<a n=\"medium\" nil=\"1\">"), "bad value"},
        {"base64 that is none", replaced("<a n=\"medium\">", "<a n=\"medium\" b64=\"1\">"), "bad value"},
        {"data that is no base64", replaced("<a n=\"medium\">7</a>", "<a n=\"blob\" b64=\"1\">QU!D</a>"), "bad value"},
        {"attribute as relationship", replaced("<r n=\"items\">", "<r n=\"medium\">"), "no r relationship"},
        {"two objects in a to-one", replaced("<r n=\"badge\">p3</r>", "<r n=\"badge\">p3 p2</r>"), "exactly one object"},
        {"an item two owners hold",
         replaced("<o e=\"Owner\" id=\"p4\"/>", "<o e=\"Owner\" id=\"p4\"><r n=\"items\">p2</r></o>"),
         "does not match its inverse"},
        // The sides a file writes set the others; what it gives besides must agree.
        {"only the side left out",
         replaced("<o e=\"Owner\" id=\"p4\"/>", "<o e=\"Owner\" id=\"p4\"/><o e=\"Item\" id=\"p5\"><r n=\"owner\">p4</r></o>"),
         "does not match its inverse"},
        {"a to-one given twice",
         replaced("<o e=\"Owner\" id=\"p4\"/>", "<o e=\"Badge\" id=\"p4\"/>")
             .replace("<r n=\"badge\">p3</r>", "<r n=\"badge\">p3</r><r n=\"badge\">p4</r>"),
         "does not match its inverse"},
        {"element of the first format", replaced("<r n=\"items\">p2</r>", "<to-many name=\"items\">p2</to-many>"),
         "unexpected element"},
        {"element inside a value", replaced(">7<", ">7<b/><"), "expected character data"},
        {"element inside a reference", replaced(">p2<", ">p2<b/><"), "expected character data"},
    });
}

// A fault found once the whole file is read names the line of its element,
// however far into a long file, past lines ended each way XML allows.
// No store larger than a document holds is written, and a larger file is
// refused by its size before any of it is read: a sparse file of 900 MiB
// (nothing but a size) takes a moment and no memory.
TEST_F(XmlStoreTest, AStoreLargerThanADocumentHoldsIsNeitherWrittenNorRead)
{
    // The blobs are equal, and equal values take little room in a file, so it is the number of
    // owners that passes the limit of 4096 bytes given below: an owner's element with nothing in
    // it takes 22 bytes, and 200 of them already make 4400. Fewer owners might fit and the write
    // would succeed.
    ManagedObjectContext context(storeTestModel());
    for (int k = 0; k < 200; ++k)
        context.insertNewObject(QStringLiteral("Owner"))->setValueForKey(QByteArray(100, 'x'), QStringLiteral("blob"));
    // std::get throws if open() gave the other alternative, so a folder that cannot be opened ends
    // the test here.
    const auto folder = std::get<std::shared_ptr<const FolderHandle>>(FolderHandle::open(dir.path()));
    QString error;
    EXPECT_FALSE(XmlStoreWriter::write(context, *folder, QStringLiteral("calendar.xml"), &error, 4096));
    EXPECT_TRUE(error.contains(QStringLiteral("larger than"))) << qPrintable(error);
    // Hidden files are listed too, so a file left under a name starting with a dot would be
    // noticed as well as one under the final name.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing half written stays";

    writeFile("<?xml version=\"1.0\"?>");
    // Grows the file to 943,718,400 bytes without writing them. The shift is done in qint64, and
    // the size is well over the 256 MiB named in the message expected below.
    ASSERT_TRUE(QFile::resize(path(), qint64(900) << 20));
    // The path is copied into the function, so the run needs nothing of the fixture. The function
    // returns true once its checks are done, and that is what result() is asked for afterwards;
    // the refusal itself is checked inside.
    const BoundedRun<bool> reading(std::chrono::seconds(30), [path = path()] {
        ManagedObjectContext loading(storeTestModel());
        QString message;
        EXPECT_FALSE(loading.load(path, &message));
        EXPECT_TRUE(message.contains(QStringLiteral("larger than 256 MiB"))) << qPrintable(message);
        return true;
    });
    ASSERT_TRUE(reading.result());
    EXPECT_LT(reading.processorTime().count(), 200);
    // 16 MiB is a small part of even the largest file accepted, so reading the content into memory
    // before looking at its size would go past this bound.
    EXPECT_LT(reading.peakHeapGrowth(), size_t(16) << 20);
}

TEST_F(XmlStoreTest, AFaultFoundAfterReadingNamesItsElementsLine)
{
    const struct
    {
        const char *name;
        // The first fault has an identifier of its own, above the 30,000 used below, so that its
        // missing reference is its one fault; p99999 is under the file's next number yet belongs
        // to no object. The second takes an identifier already given near the top of the file.
        QByteArray faulty;
        const char *complaint;
    } faults[] = {
        {"dangling reference", "<o e=\"Owner\" id=\"p90001\"><r n=\"items\">p99999</r></o>",
         "relationship \"items\" refers to a missing object p99999"},
        {"repeated identifier", "<o e=\"Owner\" id=\"p17\"/>", "repeated object identifier \"p17\""},
    };
    for (const auto &[name, faulty, complaint] : faults) {
        SCOPED_TRACE(name);
        QByteArray content = "<?xml version=\"1.0\"?>\r\n<calendar-store " + currentFormat()
            + " store=\"a6c1f1a0-5e5e-4b7e-9a57-0d1f4c1e9a01\" next=\"100000\">";
        qint64 line = 2;
        for (int owner = 1; owner <= 30000; ++owner, ++line)
            content += (owner % 7 == 0 ? "\r <o e=\"Owner\" id=\"p" : "\n <o e=\"Owner\" id=\"p") + QByteArray::number(owner)
                + "\"><a n=\"medium\">7</a></o>";
        content += "\r\n " + faulty + "\n</calendar-store>\n";
        ++line;
        writeFile(content);
        ManagedObjectContext target(storeTestModel());
        QString message;
        EXPECT_FALSE(target.load(path(), &message));
        EXPECT_TRUE(message.contains(QStringLiteral("line %1: ").arg(line) + QLatin1StringView(complaint)))
            << qPrintable(message);
    }
}

// Data is written as base64: every length of the last group, every byte.
TEST_F(XmlStoreTest, RepeatedValuesNamedWrongAreRefused)
{
    const QByteArray colour = QByteArray("colour").toBase64();
    // Puts one piece into owner p1 and the other into p2. Swapping the arguments swaps their order
    // in the file, and a value may be named only after it was given.
    const auto file = [](const QByteArray &first, const QByteArray &second) {
        return "<?xml version=\"1.0\"?>\n<calendar-store " + currentFormat() +
               " store=\"a6c1f1a0-5e5e-4b7e-9a57-0d1f4c1e9a01\" next=\"3\">\n"
               " <o e=\"Owner\" id=\"p1\">\n  " + first + "\n </o>\n"
               " <o e=\"Owner\" id=\"p2\">\n  " + second + "\n </o>\n</calendar-store>\n";
    };
    const QByteArray given = "<a n=\"blob\" v=\"1\">" + colour + "</a>";
    // The correct pair is loaded first: the first owner gives the value with its number, the
    // second names that number and has no content. Since this file is accepted, the refusals below
    // come from what each case changes.
    writeFile(file(given, "<a n=\"blob\" v=\"1\"/>"));
    ManagedObjectContext loaded(storeTestModel());
    QString error;
    ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);

    // The number belongs to the attribute as well: the third case names 1 for name when it was
    // given for blob, and that counts as not given before. A number with a nil mark is refused
    // because an element cannot both name a value and say there is none.
    expectEachRefused({
        {"named before it is given", file("<a n=\"blob\" v=\"1\"/>", given), "not given before"},
        {"given twice", file(given, given), "given twice"},
        {"named by another attribute", file(given, "<a n=\"name\" v=\"1\"/>"), "not given before"},
        {"a number that is none", file("<a n=\"blob\" v=\"one\">" + colour + "</a>", given), "bad value number"},
        {"named and no value", file(given, "<a n=\"blob\" v=\"1\" nil=\"1\"/>"), "bad value number"},
        {"a value that is none", file("<a n=\"blob\" v=\"1\">QU!D</a>", given), "bad value"},
    });
}

// Blobs that differ a little from one to the next, as styled titles do; a
// repeated one and an empty one among them.
TEST_F(XmlStoreTest, DataLikeTheValueBeforeIsWrittenAsItsEditsAndComesBackExactly)
{
    // 200 equal bytes on both sides of a title leave only the middle to differ from one blob to
    // the next, which is what makes writing edits shorter than writing the value.
    const QByteArray look(200, 'L');
    const QList<QByteArray> blobs{look + "Lunch" + look,
                                  look + "Dentist" + look,
                                  look + "Lunch" + look,
                                  QByteArray(),
                                  look + "Chá 🍵" + look,
                                  look + "a longer title, about thirty letters" + look,
                                  "short"};
    QStringList uris;
    // Without this the test would go on after a failed save, with fewer URIs than blobs, and index
    // past the end of the list when reading back.
    ASSERT_NO_FATAL_FAILURE(saveOwnersHolding(blobs, &uris));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The three are "Dentist", the one with the cup and the long title. The first blob has none
    // before it, the second "Lunch" repeats a value already given, the empty one has nothing to
    // copy, and "short" shares too little with the others.
    EXPECT_EQ(content.count(" x=\""), 3) << content.constData();
    // Written whole, the three edited blobs would take 1,600 bytes more.
    EXPECT_LT(content.size(), blobs[0].toBase64().size() + 800) << "each look is copied, not written again";

    expectOwnersReadBackHolding(uris, blobs);
}

TEST_F(XmlStoreTest, EditsThatMakeNoValueAreRefused)
{
    // Sixteen bytes, each equal to its own place written in hexadecimal, so the result of an edit
    // shows where its parts were copied from.
    const QByteArray earlier = "<a n=\"blob\">" + QByteArray("0123456789abcdef").toBase64() + "</a>";
    const auto file = [](const QByteArray &first, const QByteArray &second) {
        return "<?xml version=\"1.0\"?>\n<calendar-store " + currentFormat() +
               " store=\"a6c1f1a0-5e5e-4b7e-9a57-0d1f4c1e9a01\" next=\"3\">\n"
               " <o e=\"Owner\" id=\"p1\">\n  " + first + "\n </o>\n"
               " <o e=\"Owner\" id=\"p2\">\n  " + second + "\n </o>\n</calendar-store>\n";
    };
    // Read from left to right: 0:4 copies four bytes from place 0, "0123"; 2 takes the next two of
    // the given bytes, "xy"; 10:6 copies six bytes from place 10, "abcdef". Together they make
    // "0123xyabcdef". The bytes 4 to 9 of the earlier value are not used.
    const QByteArray edits = "<a n=\"blob\" x=\"0:4 2 10:6\">" + QByteArray("xy").toBase64() + "</a>";
    writeFile(file(earlier, edits));
    ManagedObjectContext loaded(storeTestModel());
    QString error;
    ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);
    QList<QByteArray> read;
    for (const ManagedObject *owner : loaded.registeredObjects())
        read.append(owner->valueForKey(QStringLiteral("blob")).toByteArray());
    // Looks for the result among both owners' blobs, so the test does not depend on the order in
    // which registeredObjects lists them.
    EXPECT_TRUE(read.contains(QByteArray("0123xyabcdef"))) << read.join(' ').constData();

    // The limits in numbers: 12:5 would read up to place 17 of a value of 16 bytes, and in the
    // last case the edits copy four bytes and never use the three that QUJD stands for. Bytes left
    // over are refused just as bytes that are lacking.
    expectEachRefused({
        {"edits before any value", file(edits, earlier), "bad edits"},
        {"edits of a value of another attribute", file(earlier, "<a n=\"name\" x=\"0:4\"></a>"), "no data to edit"},
        {"edits of no value", file(earlier, "<a n=\"blob\" nil=\"1\" x=\"0:4\"/>"), "no data to edit"},
        {"a copy beyond the value", file(earlier, "<a n=\"blob\" x=\"12:5\"/>"), "bad edits"},
        {"given bytes that are no base64", file(earlier, "<a n=\"blob\" x=\"2\">QU!D</a>"), "bad edits"},
        {"given bytes left over", file(earlier, "<a n=\"blob\" x=\"0:4\">QUJD</a>"), "bad edits"},
    });
}

TEST_F(XmlStoreTest, DataOfEveryLengthComesBackExactly)
{
    // With sizes 0 to 7 the last group of base64 is met with one, two and three bytes, more than
    // once each. The bytes from 0xF1 up have their high bit set, so reading them as signed
    // characters or as text would show.
    QList<QByteArray> blobs{QByteArray("")};
    for (int size = 1; size <= 7; ++size)
        blobs.append(QByteArray(size, char(0xF0 + size)));
    QByteArray everyByte;
    // Counts in an int, because an eight-bit counter would wrap round and never reach 256.
    for (int byte = 0; byte < 256; ++byte)
        everyByte.append(char(byte));
    blobs.append(everyByte);
    QStringList uris;
    ASSERT_NO_FATAL_FAILURE(saveOwnersHolding(blobs, &uris));
    expectOwnersReadBackHolding(uris, blobs);
}

TEST_F(XmlStoreTest, EqualValuesReadBackSharingOneCopyAndACommentSplitsNoValue)
{
    ManagedObjectContext source(storeTestModel());
    for (int i = 0; i < 3; ++i) {
        ManagedObject *owner = source.insertNewObject(QStringLiteral("Owner"));
        // Three owners hold this blob and differ in medium. The first gives the blob in base64 and
        // the other two name it by its number, which the counts after the save check.
        owner->setValueForKey(QByteArray("the same colour"), QStringLiteral("blob"));
        owner->setValueForKey(QStringLiteral("Lunch"), QStringLiteral("name"));
        // Not all the same values, which the file would give as the first's.
        owner->setValueForKey(qint32(i), QStringLiteral("medium"));
    }
    source.insertNewObject(QStringLiteral("Owner"))->setValueForKey(QByteArray("its own"), QStringLiteral("blob"));
    // Two owners with the same empty data, which is repeated too but is written out each time and
    // not named. With them there are six owners in all.
    for (int i = 0; i < 2; ++i)
        source.insertNewObject(QStringLiteral("Owner"))->setValueForKey(QByteArray(""), QStringLiteral("blob"));
    QString error;
    ASSERT_TRUE(source.save(path(), &error)) << qPrintable(error);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    EXPECT_EQ(content.count(QByteArray("the same colour").toBase64()), 1) << "data held again is named, not written";
    EXPECT_EQ(content.count("<a n=\"blob\" v=\"1\"/>"), 2) << content.constData();
    EXPECT_TRUE(content.contains("<a n=\"blob\">" + QByteArray("its own").toBase64() + "</a>")) << content.constData();
    // The place of the first name written out. Its seven characters, the brackets included, are
    // exchanged for the same text with a comment in the middle; the reader must join "Lu" and
    // "nch" into one value again.
    const qsizetype firstName = content.indexOf(">Lunch<");
    ASSERT_GE(firstName, 0) << content.constData();
    writeFile(content.replace(firstName, 7, ">Lu<!-- an aside -->nch<"));

    ManagedObjectContext loaded(storeTestModel());
    ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);
    QList<ManagedObject *> owners = loaded.registeredObjects();
    ASSERT_EQ(owners.size(), 6);
    // Takes out the owner with a blob of its own and the two with empty data, and returns how many
    // went. Had empty data come back as no value, the invalid QVariant would not equal an empty
    // array, and the count would be 1.
    const qsizetype empty = owners.removeIf([](const ManagedObject *owner) {
        const QVariant blob = owner->valueForKey(QStringLiteral("blob"));
        return blob == QVariant(QByteArray("its own")) || blob == QVariant(QByteArray(""));
    });
    EXPECT_EQ(empty, 3) << "empty data comes back as empty data, each written as it is";
    ASSERT_EQ(owners.size(), 3);
    for (const ManagedObject *owner : owners) {
        EXPECT_EQ(owner->valueForKey(QStringLiteral("name")), QVariant(QStringLiteral("Lunch")));
        EXPECT_EQ(owner->valueForKey(QStringLiteral("blob")), QVariant(QByteArray("the same colour")));
    }
    // toByteArray gives a QByteArray that shares the bytes of the stored value, and constData
    // never detaches. Equal addresses therefore mean that both owners hold the same copy;
    // comparing the contents could not tell that.
    const QByteArray first = owners[0]->valueForKey(QStringLiteral("blob")).toByteArray();
    const QByteArray second = owners[1]->valueForKey(QStringLiteral("blob")).toByteArray();
    EXPECT_EQ(first.constData(), second.constData()) << "one copy for equal values";
}

TEST_F(XmlStoreTest, AFileOfTheFirstFormatOpensWithItsValuesAndDefaultsForWhatItLacks)
{
    // Written before "small" had a default and before "ratio" existed: a
    // model grown since gives them their defaults.
    writeFile(QByteArray(firstFormatStoreFile()).replace("  <attribute name=\"ratio\" type=\"float\">0.5</attribute>\n", ""));
    QString modelError;
    // The same model with one default added, so that the file's owner lacks a value for small
    // which the model now has an answer for.
    const auto grown = ManagedObjectModel::fromXml(
        storeTestModelXml().replace("<attribute name=\"small\" type=\"int16\"/>",
                                    "<attribute name=\"small\" type=\"int16\" default=\"12\"/>"),
        &modelError);
    ASSERT_TRUE(grown) << qPrintable(modelError);
    ManagedObjectContext reopened(grown);
    QString error;
    ASSERT_TRUE(reopened.load(path(), &error)) << qPrintable(error);
    // The URI is made of the store identifier in the file's first element, the entity's name and
    // the object's identifier.
    ManagedObject *owner = reopened.objectWithURI(u"x-orvane://6f1c1d2e-5b7a-4c39-9a51-2d0c8e7f4b10/Owner/p1");
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->valueForKey(QStringLiteral("name")), QVariant(QStringLiteral("untitled")));
    EXPECT_EQ(owner->valueForKey(QStringLiteral("small")), QVariant(qint16(12)));
    EXPECT_EQ(owner->valueForKey(QStringLiteral("ratio")), QVariant(0.5f));
    EXPECT_TRUE(owner->valueForKey(QStringLiteral("flag")).toBool());
    // An attribute without a default stays without a value and does not become 0.
    EXPECT_FALSE(owner->valueForKey(QStringLiteral("large")).isValid()) << "no default, no value";
    EXPECT_EQ(owner->objectsForKey(QStringLiteral("items")).size(), 1);
}

TEST_F(XmlStoreTest, WhatAFileLeftOutBeforeADefaultChangedReadsAsTheOldDefault)
{
    // "rank" was 0 by default; files of format 3 on leave out 7 instead.
    QString modelError;
    const auto changed = ManagedObjectModel::fromXml(
        storeTestModelXml().replace(
            "<attribute name=\"rank\" type=\"int32\" default=\"0\"/>",
            "<attribute name=\"rank\" type=\"int32\" default=\"7\" formerDefault=\"0\" formerDefaultBeforeFormat=\"3\"/>"),
        &modelError);
    ASSERT_TRUE(changed) << qPrintable(modelError);
    ManagedObjectContext saved(changed);
    // Left alone, so its rank is the new default 7 and is not written. The second item is set to
    // 0, which would not have been written under the old model and has to be now.
    ASSERT_NE(saved.insertNewObject(QStringLiteral("Item")), nullptr) << "one left at the new default";
    ManagedObject *atOldDefault = saved.insertNewObject(QStringLiteral("Item"));
    atOldDefault->setValueForKey(qint32(0), QStringLiteral("rank"));
    QByteArray written;
    ASSERT_NO_FATAL_FAILURE(saveAndRead(saved, &written));
    QString error;
    EXPECT_TRUE(written.contains("<a n=\"rank\">0</a>")) << "the old default is no default any more";

    // What an item without a written rank must read as. The first two contents differ in nothing
    // but the format number, so the change from 7 to 0 comes from that number alone; the third is
    // a file of the first format with its rank cut out.
    const struct
    {
        QByteArray content;
        int leftOutRank;
    } files[] = {
        {written, 7},
        {QByteArray(written).replace(currentFormat(), "format=\"2\""), 0},
        {QByteArray(firstFormatStoreFile()).replace("  <attribute name=\"rank\" type=\"int32\">0</attribute>\n", ""), 0},
    };
    for (const auto &[content, leftOutRank] : files) {
        SCOPED_TRACE(leftOutRank);
        writeFile(content);
        ManagedObjectContext loaded(changed);
        ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);
        for (ManagedObject *item : loaded.registeredObjects()) {
            if (item->entity()->name() != QStringLiteral("Item"))
                continue;
            // Tells the item whose 0 is in the file from the one left out. It matters for the
            // first content, where they read 0 and 7; in the other two both answers are 0.
            const bool wroteRank = item->objectURI() == atOldDefault->objectURI();
            EXPECT_EQ(item->valueForKey(QStringLiteral("rank")), QVariant(qint32(wroteRank ? 0 : leftOutRank)));
        }
    }
    // The other half of the rule: a former default given without the format it ended with makes
    // the whole model invalid, and fromXml returns nothing.
    EXPECT_FALSE(ManagedObjectModel::fromXml(
        storeTestModelXml().replace("default=\"-1\"", "default=\"-1\" formerDefault=\"2\""), &modelError))
        << "a former default says which formats left it out";
}

TEST_F(XmlStoreTest, WhatAFileLeftOutBeforeAnAttributeHadADefaultReadsAsNoValue)
{
    // "title" had no default; files of the current format leave out "" instead.
    QString modelError;
    // No former default is named here, just the format before which the present one did not apply.
    // The number is taken from the current version, so the test keeps its meaning when the version
    // goes up.
    const auto changed = ManagedObjectModel::fromXml(
        storeTestModelXml().replace("<attribute name=\"title\" type=\"string\"/>",
                                    "<attribute name=\"title\" type=\"string\" default=\"\" formerDefaultBeforeFormat=\""
                                        + QByteArray::number(XmlStoreFormat::version) + "\"/>"),
        &modelError);
    ASSERT_TRUE(changed) << qPrintable(modelError);
    ManagedObjectContext saved(changed);
    saved.insertNewObject(QStringLiteral("Item"))->setValueForKey(QStringLiteral(""), QStringLiteral("title"));
    QByteArray written;
    ASSERT_NO_FATAL_FAILURE(saveAndRead(saved, &written));
    QString error;
    // The title was set to the new default, so the file must not mention it. Otherwise both
    // readings below would take it from the file and never come to the default.
    ASSERT_FALSE(written.contains("\"title\"")) << written.constData();

    const QByteArray olderFormat = "format=\"" + QByteArray::number(XmlStoreFormat::version - 1) + '"';
    // The same text is read under the current format number and under the one before it. Under the
    // current one a missing title is the empty string, under the older one it is no value at all.
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older);
        writeFile(older ? QByteArray(written).replace(currentFormat(), olderFormat) : written);
        ManagedObjectContext loaded(changed);
        ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);
        const QVariant title = loaded.registeredObjects().value(0)->valueForKey(QStringLiteral("title"));
        if (older)
            EXPECT_FALSE(title.isValid());
        else
            EXPECT_EQ(title, QVariant(QStringLiteral("")));
    }
}

TEST_F(XmlStoreTest, ValuesAtTheirDefaultAreLeftOutAndNoValueStaysNoValue)
{
    ManagedObjectContext saved(storeTestModel());
    ManagedObject *atDefaults = saved.insertNewObject(QStringLiteral("Owner"));
    ManagedObject *emptied = saved.insertNewObject(QStringLiteral("Owner"));
    // Each of these three has a default in the model, so leaving them out would bring the default
    // back. The file has to say that there is no value.
    emptied->setValueForKey(QVariant(), QStringLiteral("name"));
    emptied->setValueForKey(QVariant(), QStringLiteral("medium"));
    emptied->setValueForKey(QVariant(), QStringLiteral("ratio"));
    ManagedObject *blank = saved.insertNewObject(QStringLiteral("Owner"));
    blank->setValueForKey(QStringLiteral(""), QStringLiteral("name"));
    blank->setValueForKey(QByteArray(""), QStringLiteral("blob"));
    QString error;
    ASSERT_TRUE(saved.save(path(), &error)) << qPrintable(error);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The other two owners have 0.5, the default, and leave it out; a count of 3 would mean
    // defaults are written.
    EXPECT_EQ(content.count("n=\"ratio\""), 1) << "only the emptied owner writes its ratio";

    ManagedObjectContext loaded(storeTestModel());
    ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);
    for (ManagedObject *original : {atDefaults, emptied, blank}) {
        ManagedObject *reopened = loaded.objectWithURI(original->objectURI());
        ASSERT_TRUE(reopened);
        // Goes through the model's attributes and not only those set above, so values that nobody
        // touched are compared as well. Transient ones are not in the file and would differ.
        for (const AttributeDescription *attribute : original->entity()->attributes()) {
            if (attribute->transient)
                continue;
            const QVariant value = reopened->valueForKey(attribute->name);
            EXPECT_EQ(value, original->valueForKey(attribute->name)) << qPrintable(attribute->name);
            EXPECT_EQ(value.isValid(), original->valueForKey(attribute->name).isValid()) << qPrintable(attribute->name);
        }
    }
    const QVariant blankName = loaded.objectWithURI(blank->objectURI())->valueForKey(QStringLiteral("name"));
    // QString treats null and empty as equal in a comparison, so the loop's check of values cannot
    // tell them apart; isNull can.
    EXPECT_FALSE(blankName.toString().isNull()) << "an empty string is not no string";
}

namespace {

// Wakes up the way an old document's objects do: by adding what newer
// documents store.
class BadgeAddingAnItemOnWake : public ManagedObject
{
public:
    // Static, because load makes the object itself and the test has no instance to set it on
    // before it wakes up. It stays off while the source file is made.
    static inline bool addItem = false;

    // Inserts an item into the context that is just being loaded, and sets its title, so that load
    // meets an object which is not in the file.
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
    // Kept for the whole test, so that the badge read back later is made as this class and not as
    // a plain ManagedObject.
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
    // Switched off again before the result is asserted: a failed ASSERT_TRUE leaves the test at
    // once, and the flag would stay on for whatever runs after it.
    BadgeAddingAnItemOnWake::addItem = false;
    ASSERT_TRUE(loaded) << qPrintable(error);
    // Undo steps are closed with the turn. Asking canUndo before this could miss a step still
    // being gathered.
    EventLoopTurn::finish();

    FetchRequest items;
    items.entityName = QStringLiteral("Item");
    const QList<ManagedObject *> woken = reopened.executeFetchRequest(items);
    // The file held a badge and nothing else, so this item can only have come from waking up.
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

// A worked-out or borrowed value is in the file only where the object holds
// one of its own: the reader works out or borrows the rest again.
TEST_F(XmlStoreTest, AWorkedOutValueIsLeftOutUnlessHeldAndWorkedOutAgainOnceRead)
{
    const ManagedObjectClassRegistry::ScopedRegistration named(QStringLiteral("Copy"),
                                                                ManagedObjectClassRegistry::factoryOf<NamedCopy>());
    const QString word = QStringLiteral("word");
    const QString name = QStringLiteral("name");
    ManagedObjectContext saved(storeTestModel());
    ManagedObject *owner = saved.insertNewObject(QStringLiteral("Owner"));
    owner->setValueForKey(QStringLiteral("Ann"), name);
    // The follower holds no word and has it worked out as the original's name with "'s copy"
    // added; the keeper is given a word of its own, which takes its place.
    ManagedObject *follower = saved.insertNewObject(QStringLiteral("Copy"));
    ManagedObject *keeper = saved.insertNewObject(QStringLiteral("Copy"));
    follower->setObjectForKey(owner, QStringLiteral("original"));
    keeper->setObjectForKey(owner, QStringLiteral("original"));
    keeper->setValueForKey(QStringLiteral("own"), word);
    QString error;
    ASSERT_TRUE(saved.save(path(), &error)) << qPrintable(error);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_FALSE(written.contains(">Ann's copy<")) << "worked out again once read";
    EXPECT_TRUE(written.contains(">own<"));

    ManagedObjectContext loaded(storeTestModel());
    ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);
    ManagedObject *owner2 = loaded.objectWithURI(owner->objectURI());
    ManagedObject *follower2 = loaded.objectWithURI(follower->objectURI());
    ManagedObject *keeper2 = loaded.objectWithURI(keeper->objectURI());
    ASSERT_TRUE(owner2 && follower2 && keeper2);
    EXPECT_EQ(follower2->valueForKey(word), QStringLiteral("Ann's copy"));
    // Renaming the original after the load shows that the follower's word is worked out when
    // asked. Had it been stored with the object, it would still say "Ann's copy".
    owner2->setValueForKey(QStringLiteral("Bob"), name);
    EXPECT_EQ(follower2->valueForKey(word), QStringLiteral("Bob's copy"));
    EXPECT_EQ(keeper2->valueForKey(word), QStringLiteral("own"));
}

// An object's own value is kept even where it is the model's default, which
// a reader would otherwise give what the file leaves out: the borrower's
// "untitled" stays its own while its lender is renamed.
TEST_F(XmlStoreTest, ABorrowedValueIsLeftOutUnlessHeldAndBorrowedAgainOnceRead)
{
    const QString name = QStringLiteral("name");
    const QString original = QStringLiteral("original");
    ManagedObjectContext saved(storeTestModel());
    ManagedObject *owner = saved.insertNewObject(QStringLiteral("Owner"));
    // Three copies share this lender: one holds no name and borrows it, one holds "own", and one
    // holds a name equal to the default.
    owner->setValueForKey(QStringLiteral("lent"), name);
    ManagedObject *borrower = saved.insertNewObject(QStringLiteral("Copy"));
    ManagedObject *keeper = saved.insertNewObject(QStringLiteral("Copy"));
    ManagedObject *plain = saved.insertNewObject(QStringLiteral("Copy"));
    borrower->setObjectForKey(owner, original);
    keeper->setObjectForKey(owner, original);
    plain->setObjectForKey(owner, original);
    keeper->setValueForKey(QStringLiteral("own"), name);
    plain->setValueForKey(QStringLiteral("untitled"), name);
    QString error;
    ASSERT_TRUE(saved.save(path(), &error)) << qPrintable(error);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The borrower has no name in the file; a count of 2 would mean that it was written with the
    // value it borrowed.
    EXPECT_EQ(written.count(">lent<"), 1) << "the lender's alone";
    EXPECT_EQ(written.count(">untitled<"), 1) << "a value of its own at the default";

    ManagedObjectContext loaded(storeTestModel());
    ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);
    ManagedObject *owner2 = loaded.objectWithURI(owner->objectURI());
    ManagedObject *borrower2 = loaded.objectWithURI(borrower->objectURI());
    ManagedObject *keeper2 = loaded.objectWithURI(keeper->objectURI());
    ManagedObject *plain2 = loaded.objectWithURI(plain->objectURI());
    ASSERT_TRUE(owner2 && borrower2 && keeper2 && plain2);
    // lenderOf gives the object a value is borrowed from and null for an object that holds its
    // own, so the two are told apart even where the values would be equal.
    EXPECT_EQ(borrower2->lenderOf(AttributeKey(name)), owner2);
    EXPECT_EQ(keeper2->lenderOf(AttributeKey(name)), nullptr);
    owner2->setValueForKey(QStringLiteral("renamed"), name);
    EXPECT_EQ(borrower2->valueForKey(name), QStringLiteral("renamed"));
    EXPECT_EQ(keeper2->valueForKey(name), QStringLiteral("own"));
    EXPECT_EQ(plain2->valueForKey(name), QStringLiteral("untitled"));
}

// Owners of two looks taking turns, and one holding nothing: each after the
// first two is written as holding the values of the one two places back,
// reads back with them, and keeps a change of its own to itself. A file
// names no object beyond the few before of the same entity.
TEST_F(XmlStoreTest, AnObjectHoldingTheValuesOfOneJustBeforeIsWrittenAsHoldingThem)
{
    const QString medium = QStringLiteral("medium");
    const QString blob = QStringLiteral("blob");
    ManagedObjectContext saved(storeTestModel());
    QStringList uris;
    // Even places hold 0 and "even", odd ones 1 and "odd". From the third owner on, the one two
    // places back holds the same, which makes the four references by 2 counted below.
    for (int i = 0; i < 6; ++i) {
        ManagedObject *owner = saved.insertNewObject(QStringLiteral("Owner"));
        owner->setValueForKey(qint32(i % 2), medium);
        owner->setValueForKey(QByteArray(i % 2 ? "odd" : "even"), blob);
        uris << owner->objectURI();
    }
    // The same values given in another order, and one the file leaves out.
    ManagedObject *reordered = saved.insertNewObject(QStringLiteral("Owner"));
    // Matches the sixth owner, just before it, and so is written with a 1. The label is transient,
    // never reaches the file and must not prevent the match.
    reordered->setValueForKey(QByteArray("odd"), blob);
    reordered->setValueForKey(qint32(1), medium);
    reordered->setValueForKey(QStringLiteral("not saved"), QStringLiteral("label"));
    // This owner sets nothing. The reordered one is not in the list, so the seventh entry,
    // uris[6], is this one.
    uris << saved.insertNewObject(QStringLiteral("Owner"))->objectURI();
    QByteArray written;
    saveAndRead(saved, &written);
    EXPECT_EQ(written.count("s=\"2\""), 4) << written.constData();
    EXPECT_EQ(written.count("s=\"1\""), 1) << written.constData();
    // Two looks, each written out once, although seven owners hold a medium and a blob.
    EXPECT_EQ(written.count("n=\"medium\""), 2) << written.constData();
    EXPECT_EQ(written.count("n=\"blob\""), 2) << written.constData();
    EXPECT_FALSE(written.contains(" v=\"")) << "each blob is written once: no number to name it by";

    ManagedObjectContext loaded(storeTestModel());
    QString error;
    ASSERT_TRUE(loaded.load(path(), &error)) << qPrintable(error);
    for (int i = 0; i < 6; ++i) {
        ManagedObject *owner = loaded.objectWithURI(uris[i]);
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->valueForKey(medium).toInt(), i % 2) << i;
        EXPECT_EQ(owner->valueForKey(blob).toByteArray(), QByteArray(i % 2 ? "odd" : "even")) << i;
    }
    EXPECT_EQ(loaded.objectWithURI(reordered->objectURI())->valueForKey(medium).toInt(), 1);
    EXPECT_EQ(loaded.objectWithURI(uris[6])->valueForKey(medium).toInt(), -1) << "nothing held, the default";
    // The fifth owner was written as holding the values of the third, and the third those of the
    // first. A change to it must not travel back along that chain.
    loaded.objectWithURI(uris[4])->setValueForKey(qint32(9), medium);
    EXPECT_EQ(loaded.objectWithURI(uris[2])->valueForKey(medium).toInt(), 0);
    EXPECT_EQ(loaded.objectWithURI(uris[0])->valueForKey(medium).toInt(), 0);

    const auto file = [](const QByteArray &second) {
        return "<?xml version=\"1.0\"?>\n<calendar-store " + currentFormat() +
               " store=\"a6c1f1a0-5e5e-4b7e-9a57-0d1f4c1e9a01\" next=\"12\">\n"
               " <o e=\"Owner\" id=\"p1\"><a n=\"medium\">7</a></o>\n" + second + "\n</calendar-store>\n";
    };
    // The reference fills in medium from p1, and the element still gives a name of its own; the
    // two are put together.
    writeFile(file("<o e=\"Owner\" id=\"p2\" s=\"1\"><a n=\"name\">own</a></o>"));
    ManagedObjectContext given(storeTestModel());
    ASSERT_TRUE(given.load(path(), &error)) << qPrintable(error);
    ManagedObject *second = given.objectWithURI(QStringLiteral("x-orvane://a6c1f1a0-5e5e-4b7e-9a57-0d1f4c1e9a01/Owner/p2"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->valueForKey(medium).toInt(), 7);
    EXPECT_EQ(second->valueForKey(QStringLiteral("name")).toString(), QStringLiteral("own")) << "its own besides";

    // With p1 these make nine owners before p10, so a distance of 9 does name an object, p1. The
    // last case is refused for the distance alone and not because there is nothing there.
    QByteArray eightOwners;
    for (int i = 2; i <= 9; ++i)
        eightOwners += "<o e=\"Owner\" id=\"p" + QByteArray::number(i) + "\"/>";
    // A distance counts owners from the element backwards and starts at 1: 0 would be the object
    // itself. In the second case the only object before it is an Owner, which an Item cannot take
    // its values from.
    expectEachRefused({
        {"no object before", file("<o e=\"Owner\" id=\"p2\" s=\"2\"/>"), "holds the values of no object"},
        {"none of its entity", file("<o e=\"Item\" id=\"p2\" s=\"1\"/>"), "holds the values of no object"},
        {"no place", file("<o e=\"Owner\" id=\"p2\" s=\"0\"/>"), "holds the values of no object"},
        {"no number", file("<o e=\"Owner\" id=\"p2\" s=\"one\"/>"), "holds the values of no object"},
        {"beyond the reach", file(eightOwners + "<o e=\"Owner\" id=\"p10\" s=\"9\"/>"),
         "holds the values of no object"},
    });
}

/*
 * Saves, reopens, reverts and deliberately damages calendar packages on the real file system, then
 * checks the document in memory and the files on disk. The tests share a fixture with a document,
 * a folder and a prompter; where a test drives a save panel or an alert itself, it queues the
 * answer before the call that asks. Failures are judged by comparing a package's bytes, or the
 * folder's listing, with what stood there before. Reopening a package yields a second, separate
 * document, so the saved state can be set against the one still in memory.
 */
#include "DocumentFileFixture.h"
#include "DocumentSnapshot.h"

#include "document/DocumentPackage.h"
#include "document/PackageStaging.h"
#include "platform/files/FolderHandle.h"
#include "model/ArchivedAppearance.h"
#include "platform/plist/PropertyList.h"
#include "support/FileSizeLimit.h"
#include "support/PackageSettings.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The predicate answers true for whatever object and entity it is given, so it holds nothing back
// from the snapshot. Two documents can then be compared as maps, without naming the attributes one
// by one.
std::map<QString, std::string> everything(CalendarDocument &document)
{
    return documentSnapshot(document, [](const ManagedObjectContext &, const EntityDescription &) { return true; });
}

// One flat colour lets a test recognise the picture after a save and a reopen by reading a single
// pixel.
QImage filledPicture(const QColor &color)
{
    QImage image(6, 4, QImage::Format_ARGB32);
    // A QImage made from a size alone has uninitialised pixels, so the fill must come before the
    // picture is used.
    image.fill(color);
    return image;
}

} // namespace

// Gives the document values of many kinds (recurrence, rotation, colour, picture, a second layout,
// settings, archived appearance), then checks the round trip twice over: whole snapshots first,
// then single values that live outside the object store or need decoding.
TEST_F(DocumentFileTest, RichDocumentReopensExactlyAsSaved)
{
    newEvent(QStringLiteral("Dentist"), CalendarDate(2008, 2, 5));
    CalendarEvent *choir = newEvent(QStringLiteral("Choir"), CalendarDate(2008, 1, 2));
    choir->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq}, {QStringLiteral("count"), 5}});
    EventLoopTurn::finish();
    DisplayItem *element = newElement();
    element->setRotation(30);
    element->setFillColor(QColor(10, 200, 30));
    layout->setBackgroundImageMode(1);
    // The layout refers to its picture by name, so it takes the name addPastedImage() returns
    // instead of repeating "Sun", which the index may have had to alter.
    layout->backgroundImage()->setName(document->addPastedImage(filledPicture(Qt::yellow), QStringLiteral("Sun")));
    auto *weekly = document->managedObjectContext()->insertNewObject<CalendarLayout>(QStringLiteral("CalendarLayout"));
    weekly->setLayoutInterval(CalendarLayout::Weekly);
    calendar->addLayoutsObject(weekly);
    weekly->setCurrentPage(3);
    // 412.5 has an exact binary form, so the plain equality after the reopen needs no tolerance.
    document->settings().setEventTableWidth(412.5);
    document->settings().setEventTableShowing(false);
    document->settings().setDocumentOpenBehavior(1);
    const QByteArray look = archivedAppearance({{QStringLiteral("fillColor"), QStringLiteral("look")}});
    document->setDefaultAppearanceData(look, OVDefaultNoteAppearanceData, AppearanceDefaultScope::DocumentOnly);
    // The turn is ended before the edited flag is read, so that the edits above have been taken up
    // by then.
    EventLoopTurn::finish();
    EXPECT_TRUE(document->isDocumentEdited());

    const QString path = packagePath();
    ASSERT_TRUE(saveAs(*document, path));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->packagePath(), path);
    EXPECT_TRUE(QFileInfo(QDir(path).filePath(QStringLiteral("Pictures/Sun.png"))).isFile())
        << "the pasted picture moved from the temporary folder into the package";
    EXPECT_EQ(prompter.savePanels().back().allowedFileTypes, QStringList{OrvanePackageExtension});

    DocumentOpenResult reopened = reopen(path);
    // Fatal, because the lines below dereference the document. The error is itself optional and is
    // looked at only when present, so that a failed reopen prints its detail.
    ASSERT_TRUE(reopened.document) << (reopened.error ? reopened.error->detail.toStdString() : "");
    EXPECT_TRUE(prompter.alerts().empty()) << "saved by this very version: no question";
    CalendarDocument &again = *reopened.document;
    EXPECT_EQ(everything(again), everything(*document));
    QVariantMap savedSettings = document->documentSettings();
    EXPECT_EQ(again.documentSettings(), savedSettings);
    EXPECT_EQ(again.settings().eventTableWidth(), 412.5);
    EXPECT_FALSE(again.settings().eventTableShowing());
    EXPECT_EQ(again.guidString(), document->guidString());
    EXPECT_EQ(again.defaultAppearanceData(OVDefaultNoteAppearanceData), look);
    auto *layoutAgain = dynamic_cast<CalendarLayout *>(again.calendar()->currentLayout());
    ASSERT_NE(layoutAgain, nullptr);
    // Reading a pixel shows that the file in the package decodes, and that the current layout is
    // still the one given the picture, not the weekly one inserted after it.
    EXPECT_EQ(layoutAgain->backgroundImage()->image().pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_FALSE(again.isDocumentEdited());
    EXPECT_FALSE(again.undoManager()->canUndo()) << "opening is no step of the user's";

    // Saved again in place after a change, the package holds the change.
    again.calendar()->setStartDate(CalendarDate(2008, 2, 1));
    EventLoopTurn::finish();
    // The reopened document already has a package, so Save writes there and no panel answer is
    // queued.
    ASSERT_TRUE(DocumentSaving::saveDocument(again));
    DocumentOpenResult third = reopen(path);
    ASSERT_TRUE(third.document);
    EXPECT_EQ(third.document->calendar()->startDate(), CalendarDate(2008, 2, 1));
}

// Takes one document through four outcomes of Save As in turn: refused onto its own package,
// written under a new name, written over a different package, and cancelled. The order matters, as
// each step relies on where the one before left the document.
TEST_F(DocumentFileTest, SaveAsCopiesEveryPictureAndRefusesTheOwnPackage)
{
    layout->backgroundImage()->setName(document->addPastedImage(filledPicture(Qt::red), QStringLiteral("Rose")));
    ASSERT_TRUE(saveAs(*document, packagePath(QStringLiteral("First"))));
    // filesIn() maps a path within the package, such as "Pictures/Rose.png", to the file's bytes,
    // so comparing two maps shows a file added, lost or changed. This one is the reference for the
    // rest of the test.
    const auto first = filesIn(packagePath(QStringLiteral("First")));

    // Onto its own package: error 3, nothing touched.
    prompter.answerSavePanel(packagePath(QStringLiteral("First")));
    prompter.answerAlertWithButton(QStringLiteral("OK"));
    EXPECT_FALSE(DocumentSaving::saveDocumentAs(*document));
    EXPECT_EQ(prompter.savePanels().back().directory, folder.path()) << "the panel starts beside the document";
    // Exactly one alert in total also shows that the first Save As raised none.
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_NE(prompter.alerts().back().messageText.indexOf(QStringLiteral("First.orvane")), -1);
    EXPECT_EQ(filesIn(packagePath(QStringLiteral("First"))), first);
    // The same refusal one layer down: DocumentPackage::saveAs() hands its error back as a value
    // instead of raising an alert, and an empty optional means the save succeeded.
    const std::optional<DocumentError> same = DocumentPackage::saveAs(*document, packagePath(QStringLiteral("First")));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->domain, OVErrorDomain);
    EXPECT_EQ(same->code, DocumentErrorCode::SavingAsSameDocument);

    // An unchanged document still writes a whole package under the new name,
    // its pictures included (the name given without the extension gets it).
    prompter.answerSavePanel(folder.filePath(QStringLiteral("Second")));
    ASSERT_TRUE(DocumentSaving::saveDocumentAs(*document));
    EXPECT_EQ(document->packagePath(), packagePath(QStringLiteral("Second")));
    const auto second = filesIn(packagePath(QStringLiteral("Second")));
    EXPECT_TRUE(second.count(DocumentStoreFileName) && second.count(DocumentSettingsFileName));
    EXPECT_EQ(second.at(QStringLiteral("Pictures/Rose.png")), first.at(QStringLiteral("Pictures/Rose.png")));
    // Within a package the index holds the bare file name, while a pasted picture not yet saved is
    // listed with a path in the temporary folder.
    EXPECT_EQ(document->pictures().entry(QStringLiteral("Rose"))->file, QStringLiteral("Rose.png"));
    // With the first package's copy gone, the bytes read next can come only from the second
    // package. The file is written back afterwards so that the comparison of the whole first
    // package still holds.
    ASSERT_TRUE(QFile::remove(QDir(packagePath(QStringLiteral("First"))).filePath(QStringLiteral("Pictures/Rose.png"))));
    EXPECT_EQ(document->imageFileData(QStringLiteral("Rose")), second.at(QStringLiteral("Pictures/Rose.png")))
        << "the picture is the new package's";
    writeFile(QDir(packagePath(QStringLiteral("First"))).filePath(QStringLiteral("Pictures/Rose.png")),
              first.at(QStringLiteral("Pictures/Rose.png")));
    EXPECT_EQ(filesIn(packagePath(QStringLiteral("First"))), first) << "the old package stays as it was";

    // Replacing another package: it is gone only once the new one stands.
    prompter.answerSavePanel(packagePath(QStringLiteral("First")));
    // First is no longer the document's own package, since the document moved to Second, so the
    // same target that was refused above is now replaced.
    ASSERT_TRUE(DocumentSaving::saveDocumentAs(*document));
    EXPECT_EQ(filesIn(packagePath(QStringLiteral("First"))).size(), second.size());
    // QDir::Hidden is needed because staging and set-aside folders have names starting with a dot
    // and would otherwise go unnoticed. QDir sorts entries by name, so the expected list is in
    // alphabetical order.
    const QStringList leftovers = QDir(folder.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(leftovers, (QStringList{QStringLiteral("First.orvane"), QStringLiteral("Second.orvane")}));

    // A cancelled panel saves nothing and answers so.
    prompter.answerSavePanel(std::nullopt);
    EXPECT_FALSE(DocumentSaving::saveDocumentAs(*document));
}

// Makes Save and then Save As run out of room while writing, and checks that neither harms the
// saved package, leaves a partial one, or lets the document pass as saved. A last save without the
// limit shows that the document itself is still sound.
TEST_F(DocumentFileTest, FailedSaveLeavesTheSavedCopyAndTheDocument)
{
    const QString path = packagePath();
    newEvent(QStringLiteral("Kept"), CalendarDate(2008, 3, 3));
    ASSERT_TRUE(saveAs(*document, path));
    const auto saved = filesIn(path);
    // Forty more events make the store larger than the saved one, which the size limit below
    // depends on.
    for (int i = 0; i < 40; ++i)
        newEvent(QStringLiteral("Lost in a full disk %1").arg(i), CalendarDate(2008, 4, 1));
    {
        // The limit equals the size of the store already saved, so the longer store is cut off
        // partway through instead of failing at its first byte. It lasts until the end of this
        // block, and the save after it has room again.
        const FileSizeLimit full(saved.at(DocumentStoreFileName).size());
        prompter.answerAlertWithButton(QStringLiteral("OK"));
        EXPECT_FALSE(DocumentSaving::saveDocument(*document));
        prompter.answerSavePanel(packagePath(QStringLiteral("Other")));
        prompter.answerAlertWithButton(QStringLiteral("OK"));
        EXPECT_FALSE(DocumentSaving::saveDocumentAs(*document));
    }
    ASSERT_EQ(prompter.alerts().size(), 2u);
    EXPECT_NE(prompter.alerts().front().informativeText.indexOf(QStringLiteral("unchanged")), -1);
    // The system's reason, as for a full disk, from Save and Save As alike;
    // a write cut short is no unknown error.
    for (const AlertRequest &alert : prompter.alerts())
        EXPECT_TRUE(alert.informativeText.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << alert.informativeText.toStdString();
    // Byte for byte the package from before the failures, so the new store was not written over
    // the old one in place.
    EXPECT_EQ(filesIn(path), saved);
    EXPECT_FALSE(QFileInfo::exists(packagePath(QStringLiteral("Other"))));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Year.orvane")})
        << "no half-written package is left beside it";
    EXPECT_TRUE(document->isDocumentEdited()) << "the changes are still to be saved";
    EXPECT_EQ(document->packagePath(), path);
    ASSERT_TRUE(DocumentSaving::saveDocument(*document)) << "with room again it saves";
    // One event saved at the start and forty added before the failures make 41: the failed saves
    // dropped none of them.
    EXPECT_EQ(reopen(path).document->calendar()->allEvents().size(), 41);
}

// Save As onto a disk that is full tells the system's reason and leaves
// nothing behind; where the test may not make a small disk of its own (a
// tmpfs needs the right to mount), the file size limit above stands in.
TEST_F(DocumentFileTest, SaveAsOntoAFullDiskSaysSo)
{
    const QString small = folder.filePath(QStringLiteral("Small"));
    ASSERT_TRUE(QDir().mkpath(small));
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small disk can be made here: " << std::strerror(errno);
    // Declared straight after the mount, so that its destructor unmounts the disk on each later
    // way out of the test, an early return from a fatal assertion included. MNT_DETACH takes the
    // mount out of the tree at once even if something on it is still in use.
    const struct Unmount
    {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(small)};
    {
        QFile filler(QDir(small).filePath(QStringLiteral("filler")));
        // Unbuffered, so that write() itself reports the full disk. With a buffer QFile would
        // accept the bytes and fail only on flushing, and the loop below would not stop at the
        // right moment.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // At 4,096 bytes a write, 256 KiB are used up after at most 64 writes; the first write
        // that stores nothing ends the loop.
        while (filler.write(QByteArray(4096, 'x')) > 0) {
        }
    }
    for (int i = 0; i < 40; ++i)
        newEvent(QStringLiteral("Event %1").arg(i), CalendarDate(2008, 4, 1));
    prompter.answerSavePanel(QDir(small).filePath(QStringLiteral("Year")));
    prompter.answerAlertWithButton(QStringLiteral("OK"));
    EXPECT_FALSE(DocumentSaving::saveDocumentAs(*document));
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_TRUE(prompter.alerts().back().informativeText.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << prompter.alerts().back().informativeText.toStdString();
    // The filler alone remains: neither the package nor a hidden staging folder was left on the
    // full disk.
    EXPECT_EQ(QDir(small).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("filler")});
}

// Lets the settings half of a save fail while the store could still be written, and checks that
// such a half-done save counts as a failure.
TEST_F(DocumentFileTest, ASettingsFileThatCannotBeWrittenIsToldAndKeepsTheDocumentUnsaved)
{
    const QString path = packagePath();
    ASSERT_TRUE(saveAs(*document, path));
    newEvent(QStringLiteral("Flight"), CalendarDate(2008, 3, 3));
    // A folder in the settings file's place: the file cannot be written.
    const QString settingsPath = QDir(path).filePath(DocumentSettingsFileName);
    // The file has to go first, as mkdir() fails where the name is already taken.
    ASSERT_TRUE(QFile::remove(settingsPath) && QDir().mkdir(settingsPath));
    prompter.answerAlertWithButton(QStringLiteral("OK"));
    EXPECT_FALSE(DocumentSaving::saveDocument(*document));
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_NE(prompter.alerts().back().messageText.indexOf(QStringLiteral("Year.orvane")), -1);
    // With its settings unwritten the document still counts as edited, whatever became of the
    // store.
    EXPECT_TRUE(document->isDocumentEdited());

    // rmdir() removes only an empty folder, so its success also shows that the failed save put
    // nothing inside.
    ASSERT_TRUE(QDir().rmdir(settingsPath));
    ASSERT_TRUE(DocumentSaving::saveDocument(*document)) << "the next save writes both";
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(QFileInfo(settingsPath).isFile());
}

// What the user sets in the window changes the settings alone, which mark
// nothing edited: Save writes them, in the document as made and as opened
// again, and leaves the store as it was. A settings file that cannot be
// written is told, as any failed save.
TEST_F(DocumentFileTest, SaveOfAnUneditedDocumentWritesItsSettingsAndLeavesTheStore)
{
    const QString path = packagePath();
    ASSERT_TRUE(saveAs(*document, path));
    DocumentOpenResult reopened = reopen(path);
    ASSERT_TRUE(reopened.document);
    const QString storePath = QDir(path).filePath(DocumentStoreFileName);
    // Both documents stand on the same package, one after the other, so the store's bytes and time
    // are taken afresh in each round.
    for (CalendarDocument *saved : {document.get(), reopened.document.get()}) {
        const QByteArray store = filesIn(path).at(DocumentStoreFileName);
        const QDateTime storeWritten = QFileInfo(storePath).lastModified();
        // Each round uses its own width, 420 and then 480, so the second cannot pass on the value
        // the first one left in the file.
        const double width = saved == document.get() ? 420 : 480;
        saved->settings().setEventTableWidth(width);
        saved->settings().setWindowContentRect(QRectF(40, 60, 700, 500));
        EXPECT_FALSE(saved->isDocumentEdited());
        ASSERT_TRUE(DocumentSaving::saveDocument(*saved));
        EXPECT_TRUE(prompter.alerts().empty());
        EXPECT_EQ(filesIn(path).at(DocumentStoreFileName), store);
        // Equal bytes alone would not reveal a store rewritten with the same content; the
        // unchanged time does.
        EXPECT_EQ(QFileInfo(storePath).lastModified(), storeWritten) << "the store is not written again";
        const std::optional<QVariantMap> written = packageSettings(path);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->value(OVDocumentEventTableWidth).toDouble(), width);
        // The rectangle is stored as text, origin first and then size: x 40, y 60, width 700,
        // height 500.
        EXPECT_EQ(written->value(OVDocumentWindowRect).toString(), QStringLiteral("{{40, 60}, {700, 500}}"));
    }

    const QString settingsPath = QDir(path).filePath(DocumentSettingsFileName);
    ASSERT_TRUE(QFile::remove(settingsPath) && QDir().mkdir(settingsPath));
    prompter.answerAlertWithButton(QStringLiteral("OK"));
    EXPECT_FALSE(DocumentSaving::saveDocument(*reopened.document));
    EXPECT_EQ(prompter.alerts().size(), 1u);
}

// The package's name always holds a package, also while Save As replaces it.
TEST_F(DocumentFileTest, SaveAsReplacesAPackageInOneStep)
{
    const QString target = packagePath();
    ASSERT_TRUE(saveAs(*document, target));
    // Both are shared with the watcher thread, so they are atomic: one tells it to stop, the other
    // counts the looks at which the name was absent.
    std::atomic<bool> stop = false;
    std::atomic<int> missing = 0;
    // The path is encoded before the thread starts and captured by value. The counters are
    // captured by reference, so the thread must be joined before they go out of scope.
    std::thread watcher([&, name = QFile::encodeName(target)] {
        struct stat status {};
        while (!stop)
            missing += ::lstat(name.constData(), &status) != 0;
    });
    // Saving to Elsewhere first moves the document off the target, because a save onto its own
    // package would be refused. Each round therefore replaces the target once more, with one event
    // added.
    for (int i = 0; i < 25; ++i) {
        newEvent(QStringLiteral("Event %1").arg(i), CalendarDate(2008, 3, 3));
        EXPECT_FALSE(DocumentPackage::saveAs(*document, packagePath(QStringLiteral("Elsewhere"))));
        EXPECT_FALSE(DocumentPackage::saveAs(*document, target));
    }
    stop = true;
    // Joined before the count is read, so that no further look can change it.
    watcher.join();
    EXPECT_EQ(missing, 0);
    // One event is added in each of the 25 rounds, and the target is written last in each, so it
    // holds all 25.
    EXPECT_EQ(reopen(target).document->calendar()->allEvents().size(), 25);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Elsewhere.orvane"), QStringLiteral("Year.orvane")}));
}

// Others who may read the folder a package is saved in may read the package,
// as they may a file saved beside it.
TEST_F(DocumentFileTest, APackageTakesTheModeOfANewFolder)
{
    // The umask belongs to the whole process, so it is fixed here to make the result predictable:
    // a new folder's 0777 less 022 gives 0755.
    const mode_t previous = ::umask(022);
    // The outcome is kept and asserted later, since a fatal assertion here would return before the
    // old mask is put back.
    const bool saved = saveAs(*document, packagePath());
    ::umask(previous);
    ASSERT_TRUE(saved);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(packagePath()).constData(), &status), 0);
    // 07777 drops the file type from st_mode but keeps the setuid, setgid and sticky bits, so a
    // stray one of these would also fail the test.
    EXPECT_EQ(status.st_mode & 07777, 0755u);
}

// What a killed save leaves is cleared by the next save into the folder; a
// running save keeps its folder.
TEST_F(DocumentFileTest, ASaveClearsWhatKilledSavesLeftBesideIt)
{
    ASSERT_TRUE(saveAs(*document, packagePath()));
    const auto saved = filesIn(packagePath());
    // Plants a full copy of the saved package under a given name, so that a folder recovered later
    // can be compared with the original byte for byte.
    const auto copyOfSaved = [&](const QString &name) {
        const QString copy = folder.filePath(name);
        ASSERT_TRUE(QDir().mkpath(QDir(copy).filePath(DocumentPicturesFolderName)));
        for (const auto &[file, bytes] : saved)
            writeFile(QDir(copy).filePath(file), bytes);
    };
    copyOfSaved(QStringLiteral(".orvane-save-k1Ll3d")); // a half-written package, or one swapped out
    copyOfSaved(QStringLiteral(".Year.orvane.replaced-1")); // moved aside; its new one stands
    copyOfSaved(QStringLiteral(".Lost.orvane.replaced-2")); // moved aside; its new one never came
    copyOfSaved(QStringLiteral(".Notes.replaced-1")); // not of our making
    // Stands for a save still in progress. The object stays alive to the end of the test, so its
    // folder must survive the save below.
    const PackageStaging running(packagePath(QStringLiteral("Busy")));
    ASSERT_TRUE(running.isValid());

    newEvent(QStringLiteral("Flight"), CalendarDate(2008, 3, 3));
    ASSERT_TRUE(DocumentSaving::saveDocument(*document));
    QStringList left = QDir(folder.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot);
    // Of the four planted folders the first two are gone, ".Lost.orvane.replaced-2" is back under
    // the name "Lost.orvane" since no package stood there, and ".Notes.replaced-1" is untouched.
    QStringList expected{QFileInfo(running.path()).fileName(), QStringLiteral(".Notes.replaced-1"),
                         QStringLiteral("Lost.orvane"), QStringLiteral("Year.orvane")};
    // The running save's folder name is known only at run time, so its place in the listing is
    // not; both lists are sorted before they are compared.
    left.sort();
    expected.sort();
    EXPECT_EQ(left.join(u' ').toStdString(), expected.join(u' ').toStdString());
    EXPECT_EQ(filesIn(packagePath(QStringLiteral("Lost"))), saved);
}

// Where the file system cannot swap two names, the package is replaced in
// two renames, and put back when the second fails.
// A package replaced whatever it holds, a nesting deeper than any path can
// name among it, goes whole: nothing of it stays behind under a hidden
// name for later saves to try again.
TEST_F(DocumentFileTest, ReplacingAPackageNestedDeeperThanAPathLeavesNothingBehind)
{
    // Builds a second package from the files of the first and nests folders inside it, then saves
    // the document over it.
    ASSERT_TRUE(saveAs(*document, packagePath()));
    const QString old = packagePath(QStringLiteral("Old"));
    ASSERT_TRUE(QDir().mkpath(QDir(old).filePath(DocumentPicturesFolderName)));
    for (const auto &[file, bytes] : filesIn(packagePath()))
        writeFile(QDir(old).filePath(file), bytes);
    // 1,000 levels of "nest/": 5,000 bytes of path, more than the system
    // lets one name (4,096).
    int level = ::open(QFile::encodeName(QDir(old).filePath(DocumentPicturesFolderName)).constData(),
                       O_RDONLY | O_DIRECTORY);
    // mkdirat() and openat() work from an open folder, so the path limit does not apply; five
    // bytes a level would reach it after some 819 levels. The outer folder is closed once the
    // inner one is open, which keeps the number of descriptors small.
    for (int depth = 0; depth < 1000 && level >= 0; ++depth) {
        ::mkdirat(level, "nest", 0755);
        const int inner = ::openat(level, "nest", O_RDONLY | O_DIRECTORY);
        ::close(level);
        // A failed openat() gives -1 here, which ends the loop and is caught by the assertion
        // after it.
        level = inner;
    }
    ASSERT_GE(level, 0);
    ::close(level);

    prompter.answerSavePanel(old);
    ASSERT_TRUE(DocumentSaving::saveDocumentAs(*document));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Old.orvane"), QStringLiteral("Year.orvane")}));
    // The nested folders went with the old package and were not merged into the new one.
    EXPECT_FALSE(QFileInfo::exists(QDir(old).filePath(QStringLiteral("Pictures/nest"))));
}

// Calls the two-rename replacement directly, so it is tested even where the file system can swap
// names. Plain folders holding a single file are enough, as the contents tell which one stands
// under the target's name.
TEST_F(DocumentFileTest, TwoStepReplacementKeepsTheOldPackageOnFailure)
{
    const QString target = folder.filePath(QStringLiteral("Target.orvane"));
    const QString staged = folder.filePath(QStringLiteral("Staged"));
    ASSERT_TRUE(QDir().mkdir(target) && QDir().mkdir(staged));
    writeFile(QDir(target).filePath(QStringLiteral("old")), "old");
    writeFile(QDir(staged).filePath(QStringLiteral("new")), "new");
    // open() returns a variant; std::get throws if it holds something other than the handle, which
    // fails the test at this point.
    const auto parent = std::get<std::shared_ptr<const FolderHandle>>(FolderHandle::open(folder.path()));
    const QString name = QStringLiteral("Target.orvane");
    // Nothing is named "Absent", so the new folder cannot be moved into place. The check after it
    // needs the file "old" under the target's name again.
    EXPECT_EQ(PackageStaging::replaceInTwoSteps(*parent, QStringLiteral("Absent"), name),
              PackageStaging::Placing::CannotPlace);
    EXPECT_EQ(filesIn(target).count(QStringLiteral("old")), 1u);
    EXPECT_EQ(PackageStaging::replaceInTwoSteps(*parent, QStringLiteral("Staged"), name),
              PackageStaging::Placing::Placed);
    EXPECT_EQ(filesIn(target).count(QStringLiteral("new")), 1u);
    // After the successful replacement neither the staged name nor a set-aside copy of the old
    // folder is left.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Target.orvane")});
}

// Damages a good package in seven ways, one for each fresh copy, and expects the same from each:
// no document, a read error naming the package, and files left exactly as damaged.
TEST_F(DocumentFileTest, DamagedPackagesOpenNothingAndLoseNothing)
{
    ASSERT_TRUE(saveAs(*document, packagePath(QStringLiteral("Good"))));
    const auto good = filesIn(packagePath(QStringLiteral("Good")));
    // The store is kept as text so that one case can change an attribute in it and leave the rest
    // intact.
    const QString storeText = QString::fromUtf8(good.at(DocumentStoreFileName));
    const struct
    {
        const char *what;
        // The damage is a function of the copy's path, so a case may delete, overwrite or replace
        // files as it likes.
        std::function<void(const QString &)> damage;
    } cases[] = {
        {"settings file missing", [](const QString &p) { QFile::remove(QDir(p).filePath(DocumentSettingsFileName)); }},
        {"settings file no property list",
         [](const QString &p) { writeFile(QDir(p).filePath(DocumentSettingsFileName), "<plist><dict><key>"); }},
        {"settings no dictionary",
         [](const QString &p) { PropertyList::writeFile(QVariantList{1, 2}, QDir(p).filePath(DocumentSettingsFileName)); }},
        {"store missing", [](const QString &p) { QFile::remove(QDir(p).filePath(DocumentStoreFileName)); }},
        {"store cut short",
         [&](const QString &p) { writeFile(QDir(p).filePath(DocumentStoreFileName), good.at(DocumentStoreFileName).left(400)); }},
        {"store of another entity",
         [&](const QString &p) {
             // The file stays well formed and only an entity name is wrong, unlike the store cut
             // short above. QString::replace() edits in place, so it works on a copy of the shared
             // text.
             writeFile(QDir(p).filePath(DocumentStoreFileName),
                       QString(storeText).replace(QStringLiteral("e=\"Calendar\""), QStringLiteral("e=\"Shell\"")).toUtf8());
         }},
        {"not a folder", [](const QString &p) { QDir(p).removeRecursively(); writeFile(p, "plain file"); }},
    };
    int k = 0;
    for (const auto &testCase : cases) {
        // The cases share the same assertions, so the trace is what tells in a failure message
        // which one went wrong.
        SCOPED_TRACE(testCase.what);
        // k is raised before use, giving Damaged1 to Damaged7; no case sees the damage of another.
        const QString copy = packagePath(QStringLiteral("Damaged%1").arg(++k));
        ASSERT_TRUE(QDir().mkpath(QDir(copy).filePath(DocumentPicturesFolderName)));
        for (const auto &[name, bytes] : good)
            writeFile(QDir(copy).filePath(name), bytes);
        testCase.damage(copy);
        // Taken after the damage and before the opening, so a difference later can come only from
        // the opening.
        const auto damaged = filesIn(copy);
        const DocumentOpenResult result = reopen(copy);
        EXPECT_FALSE(result.document);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->domain, OVErrorDomain);
        EXPECT_EQ(result.error->code, DocumentErrorCode::DocumentRead);
        EXPECT_NE(result.error->localizedDescription.indexOf(QFileInfo(copy).fileName()), -1)
            << result.error->localizedDescription.toStdString();
        EXPECT_FALSE(result.error->localizedFailureReason.endsWith(QStringLiteral("Reason")));
        EXPECT_EQ(filesIn(copy), damaged) << "opening writes nothing";
    }
    // The errors came back in the results, and the user was asked nothing.
    EXPECT_TRUE(prompter.alerts().empty());
}

TEST_F(DocumentFileTest, RevertReadsTheSavedPackageAgain)
{
    // No alert answer is queued here, as a document without a package is turned away before there
    // is anything to confirm.
    EXPECT_FALSE(DocumentLifecycle::revertDocumentToSaved(*document).document) << "never saved: nothing to revert to";
    newEvent(QStringLiteral("Saved"), CalendarDate(2008, 3, 3));
    ASSERT_TRUE(saveAs(*document, packagePath()));
    newEvent(QStringLiteral("Unsaved"), CalendarDate(2008, 3, 4));

    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    // Cancelling yields no document and leaves the unsaved event in place, hence two events below.
    EXPECT_FALSE(DocumentLifecycle::revertDocumentToSaved(*document).document);
    EXPECT_EQ(calendar->allEvents().size(), 2);

    prompter.answerAlertWithButton(QStringLiteral("Revert"));
    // Reverting hands back a new document read from the package; the checks that follow look at
    // that one and not at the original object.
    const DocumentOpenResult reverted = DocumentLifecycle::revertDocumentToSaved(*document);
    ASSERT_TRUE(reverted.document);
    EXPECT_NE(prompter.alerts().back().messageText.indexOf(QStringLiteral("Year")), -1);
    QStringList titles;
    for (const ManagedObject *event : reverted.document->calendar()->allEvents())
        titles << dynamic_cast<const Event *>(event)->title();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Saved")});
    EXPECT_FALSE(reverted.document->isDocumentEdited());
}

// Checks that the edited state goes up and down with undo and redo, and that being blank is judged
// by content.
TEST_F(DocumentFileTest, ChangeCountFollowsUndoAndCountsNestedGroupsOnce)
{
    EXPECT_TRUE(DocumentLifecycle::isNewBlankUnedited(*document));
    UndoManager &undo = *document->undoManager();
    {
        // The inner group is destroyed first, being declared last, so the two close in the right
        // order and form one undoable step.
        const UndoManager::Grouping outer(&undo);
        const UndoManager::Grouping inner(&undo);
        calendar->setStartDate(CalendarDate(2008, 2, 1));
        // The change is processed while both groups are open, so that it is recorded inside them
        // and not in a later group of its own.
        document->managedObjectContext()->processPendingChanges();
    }
    EXPECT_TRUE(document->isDocumentEdited());
    undo.undo();
    // Counting each group would give two on the way in and one on the way out, leaving the
    // document edited after the undo.
    EXPECT_FALSE(document->isDocumentEdited()) << "one step in, one out";
    undo.redo();
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_FALSE(DocumentLifecycle::isNewBlankUnedited(*document));
    undo.undo();
    // The date change has been undone, so it is the element alone that makes the document no
    // longer blank.
    newElement();
    EXPECT_FALSE(DocumentLifecycle::isBlank(*document));
}

#include "DocumentFileFixture.h"

#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A document package from someone else, made hostile: a saved calendar with
// a picture, beside a folder of the user's own (photos and a settings-like
// file) that its links may lead to. Nothing in that folder may change,
// whatever is done with the package; each step ends within a second.
class HostilePackageTest : public DocumentFileTest
{
protected:
    HostilePackageTest()
    {
        // The document's own picture is red, the user's of the same name green.
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString name = document->pictures().addImage(red, QStringLiteral("Photo"));
        document->managedObjectContext()->insertNewObject<CalendarImage>(QStringLiteral("CalendarImage"))->setName(name);
        EXPECT_TRUE(saveAs(*document, packagePath()));
        settle();
        for (const char *name : {"Photo", "Spare", "Holiday"})
            picture(beside(QStringLiteral("My Photos/%1.png").arg(QLatin1String(name))), Qt::green);
        // Settings that would open, so that only the rule refuses them.
        writeFile(beside(QStringLiteral("Secret.plist")), filesIn(packagePath()).at(DocumentSettingsFileName));
        userFiles = filesIn(folder.filePath(QStringLiteral("Beside")));
    }

    QString beside(const QString &name) const { return folder.filePath(QStringLiteral("Beside/") + name); }
    QString entry(const QString &package, const QString &name) const { return QDir(package).filePath(name); }

    static void picture(const QString &path, const QColor &color)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(image.save(path));
    }
    static void link(const QString &target, const QString &at)
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0) << qPrintable(at);
    }
    // An entry of the package replaced by `make`.
    static void replace(const QString &path, const std::function<void()> &make)
    {
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            ASSERT_TRUE(QDir(path).removeRecursively());
        else
            ASSERT_TRUE(QFile::remove(path));
        make();
    }
    void linkPicturesToTheUsersPhotos(const QString &package)
    {
        replace(entry(package, DocumentPicturesFolderName), [&] {
            link(QStringLiteral("../Beside/My Photos"), entry(package, DocumentPicturesFolderName));
        });
    }

    // A copy of the saved package under another name.
    QString copyOfSaved(const QString &name)
    {
        const QString copy = packagePath(name);
        EXPECT_TRUE(QDir().mkpath(entry(copy, DocumentPicturesFolderName)));
        for (const auto &[file, bytes] : filesIn(packagePath()))
            writeFile(entry(copy, file), bytes);
        return copy;
    }

    void expectUsersFilesUnchanged() { EXPECT_EQ(filesIn(folder.filePath(QStringLiteral("Beside"))), userFiles); }

    std::map<QString, QByteArray> userFiles;
};

// Lets a reading that waits in a pipe go after a generous time, so that a
// program that waits fails its test rather than hanging the suite.
class PipeRelease
{
public:
    explicit PipeRelease(QString path)
        : m_watch([this, name = QFile::encodeName(path)] {
            for (int waited = 0; waited < 1000 && !m_done; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        })
    {
    }
    ~PipeRelease()
    {
        m_done = true;
        m_watch.join();
    }

private:
    std::atomic<bool> m_done = false;
    std::thread m_watch;
};

} // namespace

// Opening refuses a package with a link, a device or a pipe among its
// entries, within a second, with a message naming the entry, and neither
// reads, writes nor deletes anything outside it. A link or a pipe among the
// pictures is passed over: the document opens without it.
TEST_F(HostilePackageTest, OpeningRefusesLinksDevicesAndPipesAndTouchesNothingOutside)
{
    const struct
    {
        const char *name;
        std::function<void(const QString &)> damage;
        // Named in the refusal; none: the document opens.
        const char *refusedFor;
    } cases[] = {
        {"Pictures a link out of the package",
         [this](const QString &p) { linkPicturesToTheUsersPhotos(p); }, "Pictures"},
        {"Pictures a link to an absolute path",
         [this](const QString &p) {
             replace(entry(p, DocumentPicturesFolderName),
                     [&] { link(beside(QStringLiteral("My Photos")), entry(p, DocumentPicturesFolderName)); });
         },
         "Pictures"},
        {"Pictures a link inside the package",
         [this](const QString &p) {
             QDir(p).rename(DocumentPicturesFolderName, QStringLiteral("Inside"));
             link(QStringLiteral("Inside"), entry(p, DocumentPicturesFolderName));
         },
         "Pictures"},
        {"the settings a link out of the package",
         [this](const QString &p) {
             replace(entry(p, DocumentSettingsFileName),
                     [&] { link(QStringLiteral("../Beside/Secret.plist"), entry(p, DocumentSettingsFileName)); });
         },
         "documentsettings.plist"},
        {"the settings a link to a device that never ends",
         [this](const QString &p) {
             replace(entry(p, DocumentSettingsFileName),
                     [&] { link(QStringLiteral("/dev/zero"), entry(p, DocumentSettingsFileName)); });
         },
         "documentsettings.plist"},
        {"the settings a pipe",
         [this](const QString &p) {
             replace(entry(p, DocumentSettingsFileName), [&] {
                 ASSERT_EQ(::mkfifo(QFile::encodeName(entry(p, DocumentSettingsFileName)).constData(), 0600), 0);
             });
         },
         "documentsettings.plist"},
        {"the store a link",
         [this](const QString &p) {
             replace(entry(p, DocumentStoreFileName),
                     [&] { link(QStringLiteral("../Year.orvane/calendar.xml"), entry(p, DocumentStoreFileName)); });
         },
         "calendar.xml"},
        {"a picture a link out of the package",
         [this](const QString &p) {
             link(beside(QStringLiteral("My Photos/Spare.png")), entry(p, QStringLiteral("Pictures/Spare.png")));
         },
         nullptr},
        {"a picture a pipe",
         [this](const QString &p) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(entry(p, QStringLiteral("Pictures/Holiday.png"))).constData(), 0600), 0);
         },
         nullptr},
    };
    int k = 0;
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        const QString copy = copyOfSaved(QStringLiteral("Hostile%1").arg(++k));
        example.damage(copy);
        const PipeRelease release(entry(copy, DocumentSettingsFileName));
        const PipeRelease releasePicture(entry(copy, QStringLiteral("Pictures/Holiday.png")));
        QElapsedTimer took;
        took.start();
        DocumentOpenResult opened = reopen(copy);
        // A cap for a hang (a pipe held open, an exchange run to its own limit), far above the moment it takes.
        EXPECT_LT(took.elapsed(), 10000);
        if (example.refusedFor) {
            EXPECT_FALSE(opened.document);
            ASSERT_TRUE(opened.error);
            EXPECT_NE(opened.error->localizedDescription.indexOf(QFileInfo(copy).fileName()), -1);
            EXPECT_TRUE(opened.error->localizedFailureReason.contains(QStringLiteral("damaged")));
            EXPECT_TRUE(opened.error->detail.startsWith(QLatin1String(example.refusedFor))) << opened.error->detail.toStdString();
        } else {
            ASSERT_TRUE(opened.document) << (opened.error ? opened.error->detail.toStdString() : std::string());
            EXPECT_EQ(opened.document->pictures().names(), QStringList{QStringLiteral("Photo")});
            DocumentLifecycle::close(*opened.document);
        }
        expectUsersFilesUnchanged();
    }
}

// A package named by a link opens as the package it leads to, under that
// package's name: a save writes there and nowhere else.
TEST_F(HostilePackageTest, APackageNamedByALinkOpensAsThePackageItLeadsTo)
{
    link(packagePath(), packagePath(QStringLiteral("Linked")));
    DocumentOpenResult opened = reopen(packagePath(QStringLiteral("Linked")));
    ASSERT_TRUE(opened.document);
    EXPECT_EQ(opened.document->packagePath(), packagePath());
    EXPECT_EQ(DocumentLifecycle::displayName(*opened.document), QStringLiteral("Year"));
    opened.document->calendar()->setStartDate(CalendarDate(2008, 2, 1));
    EventLoopTurn::finish();
    ASSERT_TRUE(DocumentSaving::saveDocument(*opened.document));
    EXPECT_TRUE(QFileInfo(packagePath(QStringLiteral("Linked"))).isSymLink());
    EXPECT_EQ(reopen(packagePath()).document->calendar()->startDate(), CalendarDate(2008, 2, 1));
    expectUsersFilesUnchanged();
}

// A package whose entries turn hostile while it is open (an archive
// unpacked over it): save, Save As, revert and the clean-up of unused
// pictures at close neither write, read nor delete through a link, and a
// device in its place does not hold them.
TEST_F(HostilePackageTest, AnOpenDocumentNeverReachesThroughEntriesThatTurnedHostile)
{
    const struct
    {
        const char *name;
        std::function<void(CalendarDocument &)> run;
    } cases[] = {
        {"a save after the settings became a link out",
         [this](CalendarDocument &open) {
             const QString settings = entry(open.packagePath(), DocumentSettingsFileName);
             replace(settings, [&] { link(QStringLiteral("../Beside/Secret.plist"), settings); });
             open.calendar()->setStartDate(CalendarDate(2008, 2, 1));
             EventLoopTurn::finish();
             EXPECT_TRUE(DocumentSaving::saveDocument(open));
             EXPECT_FALSE(QFileInfo(settings).isSymLink()) << "the settings are the package's own again";
         }},
        {"a save of a new picture after Pictures became a link out",
         [this](CalendarDocument &open) {
             linkPicturesToTheUsersPhotos(open.packagePath());
             QImage blue(4, 4, QImage::Format_RGB32);
             blue.fill(Qt::blue);
             const QString name = open.pictures().addImage(blue, QStringLiteral("New"));
             open.managedObjectContext()->insertNewObject<CalendarImage>(QStringLiteral("CalendarImage"))->setName(name);
             EventLoopTurn::finish();
             DocumentSaving::saveDocument(open);
             const QFileInfo pictures(entry(open.packagePath(), DocumentPicturesFolderName));
             EXPECT_TRUE(pictures.isDir() && !pictures.isSymLink());
         }},
        {"Save As after Pictures became a link out",
         [this](CalendarDocument &open) {
             linkPicturesToTheUsersPhotos(open.packagePath());
             prompter.answerSavePanel(packagePath(QStringLiteral("Copy")));
             DocumentSaving::saveDocumentAs(open);
             EXPECT_NE(filesIn(packagePath(QStringLiteral("Copy")))[QStringLiteral("Pictures/Photo.png")],
                       userFiles[QStringLiteral("My Photos/Photo.png")])
                 << "the user's photo was read into the new package";
         }},
        {"closing unedited after Pictures became a link out",
         [this](CalendarDocument &open) {
             // A picture nothing shows, which closing clears away.
             QImage spare(4, 4, QImage::Format_RGB32);
             spare.fill(Qt::yellow);
             ASSERT_EQ(open.pictures().addImage(spare, QStringLiteral("Spare")), QStringLiteral("Spare"));
             open.changeCount().updateChangeCount(DocumentChangeCount::Change::Cleared);
             linkPicturesToTheUsersPhotos(open.packagePath());
             DocumentLifecycle::close(open);
         }},
        {"revert after the settings became a device",
         [this](CalendarDocument &open) {
             const QString settings = entry(open.packagePath(), DocumentSettingsFileName);
             replace(settings, [&] { link(QStringLiteral("/dev/zero"), settings); });
             prompter.answerAlertWithButton(QStringLiteral("Revert"));
             const DocumentOpenResult reverted = DocumentLifecycle::revertDocumentToSaved(open);
             EXPECT_FALSE(reverted.document);
             ASSERT_TRUE(reverted.error);
             EXPECT_TRUE(reverted.error->detail.startsWith(DocumentSettingsFileName));
         }},
    };
    int k = 0;
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        DocumentOpenResult opened = reopen(copyOfSaved(QStringLiteral("Turned%1").arg(++k)));
        ASSERT_TRUE(opened.document);
        QElapsedTimer took;
        took.start();
        example.run(*opened.document);
        // A cap for a hang (a pipe held open, an exchange run to its own limit), far above the moment it takes.
        EXPECT_LT(took.elapsed(), 10000);
        expectUsersFilesUnchanged();
        EventLoopTurn::finish();
    }
}

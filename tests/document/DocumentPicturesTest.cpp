#include "DocumentFileFixture.h"

#include "document/UnusedPictures.h"


namespace {

QString savePicture(const QString &path, const QColor &color)
{
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(color);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    EXPECT_TRUE(image.save(path));
    return path;
}

// A file changed twice within the file system's clock tick keeps its time:
// the change is dated apart, as an edit seconds later would be. The file
// must be open for its time to be set.
void dateChange(const QString &path, int secondsLater)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(secondsLater), QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(DocumentFileTest, PictureNamesFollowTheirFilesAndPastes)
{
    QTemporaryDir source;
    const QString one = savePicture(source.filePath(QStringLiteral("a/Photo.jpg")), Qt::red);
    const QString two = savePicture(source.filePath(QStringLiteral("b/Photo.jpg")), Qt::blue);
    PictureIndex &pictures = document->pictures();
    EXPECT_EQ(pictures.addImageFile(one), QStringLiteral("Photo"));
    EXPECT_EQ(pictures.addImageFile(two), QStringLiteral("Photo-1"));
    EventLoopTurn::finish();
    EXPECT_EQ(pictures.addImageFile(one), QStringLiteral("Photo")) << "an untitled document keeps the user's file";
    EXPECT_TRUE(pictures.entry(QStringLiteral("Photo"))->notInPackage);

    QImage pasted(2, 2, QImage::Format_RGB32);
    pasted.fill(Qt::green);
    EXPECT_EQ(pictures.addImage(pasted, QString()), PastedImageDefaultName);
    EventLoopTurn::finish();
    EXPECT_EQ(pictures.addImage(pasted, QString()), QStringLiteral("Pasted Image 2"));
    EXPECT_EQ(pictures.addImage(pasted, QStringLiteral("Pasted Image 2")), QStringLiteral("Pasted Image 2"))
        << "the same paste delivered twice in one action";
    EventLoopTurn::finish();
    EXPECT_EQ(pictures.addImage(pasted, QString()), QStringLiteral("Pasted Image 3"));
    EXPECT_EQ(pictures.addImage(pasted, QStringLiteral("../../escape")), QStringLiteral("_.._escape"));
    EXPECT_TRUE(pictures.entry(PastedImageDefaultName)->file.startsWith(pictures.tempPicturePath()));

    // The first save copies them all into the package.
    for (const QString &name : pictures.names()) {
        auto *picture = document->managedObjectContext()->insertNewObject<CalendarImage>(QStringLiteral("CalendarImage"));
        picture->setName(name);
    }
    ASSERT_TRUE(saveAs(*document, packagePath()));
    const QString inPackage = QDir(packagePath()).filePath(DocumentPicturesFolderName);
    EXPECT_EQ(QDir(inPackage).entryList(QDir::Files).size(), 6);
    for (const QString &name : pictures.names()) {
        EXPECT_FALSE(pictures.entry(name)->notInPackage) << name.toStdString();
        EXPECT_TRUE(QFileInfo(QDir(inPackage).filePath(pictures.entry(name)->file)).isFile());
    }
    EXPECT_EQ(pictures.addImageFile(two), QStringLiteral("Photo-2")) << "a saved document keeps a copy of its own";
    EXPECT_TRUE(QFileInfo(QDir(inPackage).filePath(QStringLiteral("Photo-2.jpg"))).isFile());
}

// The picture of a file is found by the file's path however the index has
// changed since it was last asked: a picture taken out, its file copied
// into the package.
TEST_F(DocumentFileTest, PicturesAreFoundByTheirFilesAsTheIndexChanges)
{
    QTemporaryDir source;
    const QString one = savePicture(source.filePath(QStringLiteral("a/Photo.jpg")), Qt::red);
    PictureIndex &pictures = document->pictures();
    ASSERT_EQ(pictures.addImageFile(one), QStringLiteral("Photo"));
    // The user's next action: the file just added is not taken for a second
    // delivery of the same.
    QCoreApplication::processEvents();
    pictures.removeImagesNamed({QStringLiteral("Photo")});
    EXPECT_TRUE(pictures.imageExistsWithPath(QFileInfo(one).canonicalFilePath()).isEmpty());
    EXPECT_EQ(pictures.addImageFile(one), QStringLiteral("Photo"));
    EXPECT_TRUE(pictures.entry(QStringLiteral("Photo")));

    // The first save copies it into the package: the picture is the
    // package's copy, no longer the user's file.
    auto *shown = document->managedObjectContext()->insertNewObject<CalendarImage>(QStringLiteral("CalendarImage"));
    shown->setName(QStringLiteral("Photo"));
    ASSERT_TRUE(saveAs(*document, packagePath()));
    EXPECT_TRUE(pictures.imageExistsWithPath(QFileInfo(one).canonicalFilePath()).isEmpty());
    EXPECT_FALSE(pictures.entry(QStringLiteral("Photo"))->notInPackage);
}

TEST_F(DocumentFileTest, ChangedPictureFileIsReadAgain)
{
    QTemporaryDir source;
    const QString path = savePicture(source.filePath(QStringLiteral("Sky.png")), Qt::blue);
    const QString name = document->addImageFile(path, nullptr);
    bool updated = true;
    EXPECT_EQ(document->imageNamed(name, &updated).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(updated);
    savePicture(path, Qt::red);
    dateChange(path, 5);
    EXPECT_EQ(document->imageNamed(name, &updated).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(updated);
    QFile::remove(path);
    writeFile(path, "no longer a picture");
    dateChange(path, 10);
    EXPECT_TRUE(document->imageNamed(name, &updated).isNull());
}

// Pictures nothing shows go with the next save, from the package written;
// opening and closing leave the package as it was. One whose element was
// deleted in this session stays while the deletion may be undone.
TEST_F(DocumentFileTest, UnusedPicturesGoWithTheNextSaveNeverAtOpenOrClose)
{
    auto *shown = document->managedObjectContext()->insertNewObject<CalendarImage>(QStringLiteral("CalendarImage"));
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    shown->setName(document->addPastedImage(image, QStringLiteral("Shown")));
    document->addPastedImage(image, QStringLiteral("Orphan"));
    ASSERT_TRUE(saveAs(*document, packagePath()));
    const QString pictures = QDir(packagePath()).filePath(DocumentPicturesFolderName);
    ASSERT_EQ(QDir(pictures).entryList(QDir::Files).size(), 2);

    // Outside input: a link and a file that is no picture are not taken.
    QFile::link(QStringLiteral("/etc/hostname"), QDir(pictures).filePath(QStringLiteral("Link.png")));
    writeFile(QDir(pictures).filePath(QStringLiteral("Text.png")), "text");
    const auto saved = filesIn(packagePath());

    DocumentOpenResult opened = reopen(packagePath());
    ASSERT_TRUE(opened.document);
    CalendarDocument &again = *opened.document;
    EXPECT_FALSE(again.pictures().contains(QStringLiteral("Link")));
    DocumentLifecycle::close(again);
    EXPECT_EQ(filesIn(packagePath()), saved) << "opening and closing wrote nothing";

    // Its element deleted, the picture stays while the deletion may be undone.
    auto *picture = dynamic_cast<CalendarImage *>(again.managedObjectContext()->objectWithURI(shown->objectURI()));
    ASSERT_NE(picture, nullptr);
    again.managedObjectContext()->deleteObject(picture);
    EventLoopTurn::finish();
    ASSERT_TRUE(DocumentSaving::saveDocument(again));
    EXPECT_FALSE(QFileInfo::exists(QDir(pictures).filePath(QStringLiteral("Orphan.png"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(pictures).filePath(QStringLiteral("Shown.png"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(pictures).filePath(QStringLiteral("Text.png")))) << "not ours to delete";
    again.undoManager()->undo();
    EventLoopTurn::finish();
    EXPECT_FALSE(again.imageNamed(QStringLiteral("Shown"), nullptr).isNull());
    again.undoManager()->redo();
    EventLoopTurn::finish();
    ASSERT_TRUE(DocumentSaving::saveDocument(again));
    DocumentLifecycle::close(again);

    // A later session's save lets it go.
    DocumentOpenResult later = reopen(packagePath());
    ASSERT_TRUE(later.document);
    later.document->calendar()->setStartDate(CalendarDate(2008, 2, 1));
    EventLoopTurn::finish();
    ASSERT_TRUE(DocumentSaving::saveDocument(*later.document));
    EXPECT_FALSE(QFileInfo::exists(QDir(pictures).filePath(QStringLiteral("Shown.png"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(pictures).filePath(QStringLiteral("Text.png"))));
}

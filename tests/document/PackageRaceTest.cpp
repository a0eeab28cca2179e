#include "DocumentFileFixture.h"

#include "document/DocumentPackage.h"
#include "document/printing/PageExport.h"
#include "support/EntrySwapper.h"

#include <QImage>

namespace {

class PackageRaceTest : public DocumentFileTest
{
protected:
    PackageRaceTest()
    {
        // The user's own files, named as the package's pictures are.
        EXPECT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Mine/Photos")));
        for (const char *name : {"Beach.jpg", "Sun.png", "Spare.png", "New.png", "New 2.png"})
            picture(folder.filePath(QStringLiteral("Mine/Photos/") + QLatin1String(name)), Qt::green);
        writeFile(folder.filePath(QStringLiteral("Mine/Secret.plist")), "the user's own settings");

        // The document: a photo and a picture on the page, and a picture
        // nothing shows.
        picture(folder.filePath(QStringLiteral("In/Beach.jpg")), Qt::red);
        picture(folder.filePath(QStringLiteral("In/Sun.png")), Qt::yellow);
        document->elementCreation().addPictureDisplayItemWithPath(folder.filePath(QStringLiteral("In/Beach.jpg")));
        document->elementCreation().addPictureDisplayItemWithPath(folder.filePath(QStringLiteral("In/Sun.png")));
        QImage spare(6, 6, QImage::Format_RGB32);
        spare.fill(Qt::blue);
        document->addPastedImage(spare, QStringLiteral("Spare"));
        EventLoopTurn::finish();
        EXPECT_TRUE(saveAs(*document, packagePath()));
        saved = filesIn(packagePath());
        for (const char *file : {"Pictures/Beach.jpg", "Pictures/Sun.png", "Pictures/Spare.png"})
            EXPECT_EQ(saved.count(QLatin1String(file)), 1u) << file;
        mine = filesIn(folder.filePath(QStringLiteral("Mine")));
    }

    static void picture(const QString &path, const QColor &color)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(image.save(path));
    }

    // A fresh copy of the saved package, its decoys beside the entries they
    // are swapped with.
    QString hostileCopy(int round)
    {
        const QString copy = packagePath(QStringLiteral("Shared%1").arg(round));
        EXPECT_TRUE(QDir().mkpath(QDir(copy).filePath(DocumentPicturesFolderName)));
        for (const auto &[file, bytes] : saved)
            writeFile(QDir(copy).filePath(file), bytes);
        EXPECT_TRUE(QFile::link(QStringLiteral("../Mine/Photos"), QDir(copy).filePath(QStringLiteral("PicturesDecoy"))));
        EXPECT_TRUE(QFile::link(QStringLiteral("../Mine/Secret.plist"), QDir(copy).filePath(QStringLiteral("SettingsDecoy"))));
        return copy;
    }

    // Everything the document reads of its pictures: sizes, pixels, bytes,
    // and a page drawn into a PDF, where a photo goes as its file.
    static void showEverything(CalendarDocument &open)
    {
        for (const QString &name : open.pictures().names()) {
            open.nativeSizeForImageNamed(name);
            open.imageNamed(name, nullptr);
            open.imageFileData(name);
        }
        if (CalendarLayout *current = open.currentLayout())
            PageExport::pdfRepresentation(*current);
    }

    std::map<QString, QByteArray> saved;
    std::map<QString, QByteArray> mine;
};

} // namespace

// Open, show and print, save with a change and a new picture (which also
// lets go of the picture nothing shows), Save As and revert, each while the
// package's picture folder and settings keep being swapped with links to
// the user's own folder and file: nothing of the user's is read, written
// or deleted, whichever way each step meets the swapping.
TEST_F(PackageRaceTest, SwappingPicturesForALinkNeverLeadsAnythingOutside)
{
    constexpr int Rounds = 24;
    int swaps = 0;
    int opened = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        const QString copy = hostileCopy(round);
        const EntrySwapper swapper(copy, {{"Pictures", "PicturesDecoy"}, {"documentsettings.plist", "SettingsDecoy"}});
        DocumentOpenResult opening = DocumentLifecycle::open(copy);
        if (opening.document) {
            ++opened;
            CalendarDocument &open = *opening.document;
            showEverything(open);
            open.calendar()->setStartDate(CalendarDate(2008, 2, 1));
            QImage added(6, 6, QImage::Format_RGB32);
            added.fill(Qt::magenta);
            open.managedObjectContext()
                ->insertNewObject<CalendarImage>(QStringLiteral("CalendarImage"))
                ->setName(open.addPastedImage(added, QStringLiteral("New")));
            EventLoopTurn::finish();
            DocumentSaving::saveDocument(open);
            showEverything(open);
            prompter.answerAlertWithButton(QStringLiteral("Revert"));
            DocumentOpenResult reverted = DocumentLifecycle::revertDocumentToSaved(open);
            if (reverted.document)
                showEverything(*reverted.document);
            DocumentPackage::saveAs(open, packagePath(QStringLiteral("Copy%1").arg(round)));
            showEverything(open);
        }
        EventLoopTurn::finish();
        swaps += swapper.swaps();
        ASSERT_EQ(filesIn(folder.filePath(QStringLiteral("Mine"))), mine);
    }
    EXPECT_GT(swaps, Rounds) << "the swapping ran while the steps did";
    // Refused every time, the document would have had none of its steps tried.
    EXPECT_GT(opened, 0) << "no open of the " << Rounds << " succeeded";
}

#include "MonthGridPackage.h"

#include "document/CalendarLayout.h"
#include "document/commands/ElementCreation.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentSaving.h"
#include "elements/items/DisplayItem.h"
#include "grids/CellGridEventLayout.h"
#include "grids/CellGrid.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/Event.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/settings/UserSettings.h"
#include "support/EntrySwapper.h"
#include "support/PackageFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <poppler-qt6.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

QString yearPackage(const ProgramSession &session)
{
    return monthGridPackage(session, QStringLiteral("Year"));
}

// Pictures that no picture object of the package names, as one that went
// through other hands may hold: a run that only reads leaves them be.
const QStringList UnusedPictureFiles{QStringLiteral("Unused.png"), QStringLiteral("Spare.jpg")};

void addUnusedPictures(const QString &package)
{
    const QDir pictures(QDir(package).filePath(DocumentPicturesFolderName));
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    for (const QString &name : UnusedPictureFiles)
        ASSERT_TRUE(picture.save(pictures.filePath(name)));
}

// A save of a change lets go of the pictures nothing names.
void expectTheNextSaveRemovesUnusedPictures(const QString &package)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scoped(prompter);
    DocumentOpenResult opened = DocumentLifecycle::open(package);
    ASSERT_TRUE(opened.document);
    opened.document->calendar()->setEndDate(CalendarDate(2026, 1, 31));
    EventLoopTurn::finish();
    ASSERT_TRUE(DocumentSaving::saveDocument(*opened.document));
    for (const QString &name : UnusedPictureFiles)
        EXPECT_FALSE(QFileInfo::exists(QDir(package).filePath(DocumentPicturesFolderName + u'/' + name))) << name.toStdString();
}

// The processes `parent` started, and theirs, deepest last.
QList<qint64> descendants(qint64 parent)
{
    QList<qint64> found;
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    if (!children.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray &child : children.readAll().split(' ')) {
        bool number = false;
        const qint64 process = child.trimmed().toLongLong(&number);
        if (number)
            found += QList<qint64>{process} + descendants(process);
    }
    return found;
}

// Pixels of a printed page of about the colour of a photo, which its
// compression moves a little.
int pixelsOfPhoto(const QImage &page, const QColor &photo)
{
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            count += std::abs(pixel.red() - photo.red()) + std::abs(pixel.green() - photo.green())
                         + std::abs(pixel.blue() - photo.blue())
                     < 30;
        }
    return count;
}

struct ToolRun
{
    int exitCode = -1;
    QString output;
    QString errors;
};

ToolRun runTool(const QString &name, const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    ToolRun run;
    const QString program = name.startsWith(u'/') ? name : QStandardPaths::findExecutable(name);
    if (program.isEmpty()) {
        run.errors = name + QStringLiteral(" is not installed");
        return run;
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(Polling::HangCapMilliseconds)) {
        process.kill();
        process.waitForFinished();
        run.errors = name + QStringLiteral(" did not finish");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

TEST(Program, AnswersItsVersionAndRefusesBadArgumentsAndDocumentsWithTheirExitStatus)
{
    ProgramSession session;
    EXPECT_EQ(session.run({QStringLiteral("--version")}), 0);
    EXPECT_EQ(session.standardOutput().trimmed(), QStringLiteral("Orvane 5.0.6"));

    EXPECT_EQ(session.run({QStringLiteral("--frobnicate")}), 2);
    EXPECT_TRUE(session.standardError().contains(QStringLiteral("frobnicate"))) << session.standardError().toStdString();
    EXPECT_TRUE(session.standardError().contains(QStringLiteral("Usage:")));

    const QString missing = session.work(QStringLiteral("Missing.orvane"));
    EXPECT_EQ(session.run({QStringLiteral("--print-pdf"), session.work(QStringLiteral("out.pdf")), missing}), 2);
    EXPECT_TRUE(session.standardError().contains(missing)) << session.standardError().toStdString();

    const QString year = yearPackage(session);
    EXPECT_EQ(session.run({QStringLiteral("--print-pdf"), QStringLiteral("/nonexistent-folder/out.pdf"), year}), 1);
    EXPECT_TRUE(session.standardError().contains(QStringLiteral("/nonexistent-folder/out.pdf")));

    // A damaged package is named and left as it was; the good one still prints.
    const QString damaged = session.work(QStringLiteral("Damaged.orvane"));
    ASSERT_TRUE(QDir().mkpath(damaged));
    QFile store(QDir(damaged).filePath(QStringLiteral("calendar.xml")));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write("<calendar-store version=");
    store.close();
    const std::map<QString, QByteArray> before = filesIn(damaged);
    const QString pdf = session.work(QStringLiteral("out.pdf"));
    EXPECT_EQ(session.run({QStringLiteral("--print-pdf"), pdf, damaged, year}), 2);
    EXPECT_TRUE(session.standardError().contains(damaged)) << session.standardError().toStdString();
    EXPECT_EQ(filesIn(damaged), before);
    EXPECT_TRUE(QFileInfo(pdf).size() > 0) << "the document that opened is printed";
}

TEST(Program, PrintsTheTwelveMonthsOfADocumentIntoAPdfWithoutAScreen)
{
    ProgramSession session;
    const QString year = yearPackage(session);
    addUnusedPictures(year);
    const std::map<QString, QByteArray> before = filesIn(year);
    const QString pdfPath = session.work(QStringLiteral("Year.pdf"));

    ASSERT_EQ(session.run({QStringLiteral("--print-pdf"), pdfPath, year}), 0) << session.standardError().toStdString();

    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 12);
    const QStringList months{"January", "February", "March", "April", "May", "June", "July", "August",
                             "September", "October", "November", "December"};
    for (int sheet = 0; sheet < 12; ++sheet) {
        SCOPED_TRACE(sheet);
        const std::unique_ptr<Poppler::Page> page = pdf->page(sheet);
        EXPECT_EQ(page->pageSizeF().toSize(), QSize(612, 792));
        EXPECT_TRUE(page->text(QRectF()).contains(months.at(sheet) + QStringLiteral(" 2025")));
    }
    EXPECT_EQ(filesIn(year), before) << "printing writes nothing into the document";

    // Nor does a tool that reads it.
    const std::pair<QString, QStringList> tools[] = {
        {QStringLiteral(EXPORT_EVENTS_PROGRAM), {QStringLiteral("--out"), session.work(QStringLiteral("events.txt"))}},
        {QStringLiteral(EXPORT_WEB_PROGRAM),
         {QStringLiteral("--out"), session.work(QStringLiteral("web/index.html")), QStringLiteral("--range"),
          QStringLiteral("current"), QStringLiteral("--no-shrink")}},
    };
    for (const auto &[tool, arguments] : tools) {
        SCOPED_TRACE(tool.toStdString());
        const ToolRun read = runTool(tool, QStringList{QStringLiteral("--document"), year} + arguments);
        EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
        EXPECT_EQ(filesIn(year), before);
    }
    expectTheNextSaveRemovesUnusedPictures(year);
}

TEST(Program, PrintsAPictureFileItsDocumentHoldsInAFormatReadThroughAPlugin)
{
    ProgramSession session;
    const QColor red(200, 30, 40);
    QImage photo(60, 40, QImage::Format_RGB32);
    photo.fill(red);
    const QString photoPath = session.work(QStringLiteral("Photo.jpg"));
    ASSERT_TRUE(photo.save(photoPath, "JPEG"));
    GridPages january({CalendarDate(2025, 1, 1), 1, QSizeF(576, 756), std::nullopt});
    fitLayoutToPaper(january.layout(), QPageSize::Letter);
    ASSERT_TRUE(january.document().elementCreation().addPictureDisplayItemWithPath(photoPath));
    const QString package = session.work(QStringLiteral("Photo.orvane"));
    ASSERT_FALSE(DocumentPackage::saveAs(january.document(), package).has_value());
    const QString pdfPath = session.work(QStringLiteral("Photo.pdf"));

    ASSERT_EQ(session.run({QStringLiteral("--print-pdf"), pdfPath, package}), 0)
        << session.standardError().toStdString();

    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf);
    const QImage page = pdf->page(0)->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
    EXPECT_GE(pixelsOfPhoto(page, red), 60 * 40 / 2) << "the photo is on the page";
}

// A document whose photos no longer draw (one's file damaged since it was
// added, its quantisation table broken; one's file gone) still prints, and
// the command line names each photo it could not print and why, and exits
// with 2: before, the pages came out with empty frames and the status 0.
TEST(Program, PrintingNamesEveryPhotoItCouldNotDraw)
{
    ProgramSession session;
    QImage photo(60, 40, QImage::Format_RGB32);
    photo.fill(Qt::red);
    GridPages january({CalendarDate(2025, 1, 1), 1, QSizeF(576, 756), std::nullopt});
    fitLayoutToPaper(january.layout(), QPageSize::Letter);
    for (const char *name : {"Damaged.jpg", "Gone.jpg", "Whole.jpg"}) {
        const QString path = session.work(QString::fromLatin1(name));
        ASSERT_TRUE(photo.save(path, "JPEG"));
        ASSERT_TRUE(january.document().elementCreation().addPictureDisplayItemWithPath(path));
    }
    const QString package = session.work(QStringLiteral("Photos.orvane"));
    ASSERT_FALSE(DocumentPackage::saveAs(january.document(), package).has_value());
    const QDir pictures(QDir(package).filePath(DocumentPicturesFolderName));
    QFile damaged(pictures.filePath(QStringLiteral("Damaged.jpg")));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    QByteArray bytes = damaged.readAll();
    bytes[bytes.indexOf(QByteArray("\xff\xdb", 2)) + 4] = char(0x07);
    damaged.seek(0);
    damaged.write(bytes);
    damaged.close();
    ASSERT_TRUE(QFile::remove(pictures.filePath(QStringLiteral("Gone.jpg"))));
    const QString pdfPath = session.work(QStringLiteral("Photos.pdf"));

    EXPECT_EQ(session.run({QStringLiteral("--print-pdf"), pdfPath, package}), 2) << session.state();
    const QString said = session.standardError();
    EXPECT_TRUE(said.contains(QStringLiteral("the picture \u201cDamaged\u201d cannot be drawn: "))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("the picture \u201cGone\u201d cannot be drawn: "))) << qPrintable(said);
    EXPECT_FALSE(said.contains(QStringLiteral("Whole"))) << qPrintable(said);
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf && pdf->numPages() == 1) << "the pages are printed all the same";
    EXPECT_GE(pixelsOfPhoto(pdf->page(0)->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32), QColor(Qt::red)),
              60 * 40 / 2)
        << "the photo that draws";
}

// The print run of someone whose package lies in a folder others can write
// to, while one of them keeps swapping its picture folder with a link to
// the user's own photos: whichever folder each step of the run meets, it
// prints with the package's photo, or tells what kept it from the package's
// pictures, and nothing of the user's is deleted or changed (before, a run
// let go of the pictures it took for unused, of whatever folder it found,
// and most runs printed without the photo saying nothing).
TEST(Program, PrintingWhileItsPictureFolderIsSwappedForALinkTouchesNothingOutside)
{
    ProgramSession session;
    QImage photo(60, 40, QImage::Format_RGB32);
    photo.fill(Qt::red);
    const QString photoPath = session.work(QStringLiteral("Photo.jpg"));
    ASSERT_TRUE(photo.save(photoPath, "JPEG"));
    GridPages january({CalendarDate(2025, 1, 1), 1, QSizeF(576, 756), std::nullopt});
    fitLayoutToPaper(january.layout(), QPageSize::Letter);
    ASSERT_TRUE(january.document().elementCreation().addPictureDisplayItemWithPath(photoPath));
    const QString package = session.work(QStringLiteral("Shared.orvane"));
    ASSERT_FALSE(DocumentPackage::saveAs(january.document(), package).has_value());
    addUnusedPictures(package);

    // The user's photos, named as the package's pictures are.
    const QString mine = session.work(QStringLiteral("Mine"));
    ASSERT_TRUE(QDir().mkpath(mine));
    const QColor theirs(20, 200, 180);
    photo.fill(theirs);
    for (const QString &name : UnusedPictureFiles + QStringList{QStringLiteral("Photo.jpg")})
        ASSERT_TRUE(photo.save(QDir(mine).filePath(name)));
    const std::map<QString, QByteArray> before = filesIn(mine);
    ASSERT_TRUE(QFile::link(QStringLiteral("../Mine"), QDir(package).filePath(QStringLiteral("PicturesDecoy"))));

    // Each run prints, or refuses a package whose picture folder it finds a
    // link (which a package never holds), until some have printed: with the
    // package's photo, or without it naming it.
    constexpr int Prints = 4;
    constexpr int MostRuns = 40;
    int prints = 0;
    int runs = 0;
    int swaps = 0;
    {
        const EntrySwapper swapper(package, {{"Pictures", "PicturesDecoy"}});
        for (; prints < Prints && runs < MostRuns; ++runs) {
            SCOPED_TRACE(runs);
            const QString pdf = session.work(QStringLiteral("Shared%1.pdf").arg(runs));
            const int status = session.run({QStringLiteral("--print-pdf"), pdf, package});
            ASSERT_EQ(filesIn(mine), before);
            const QString said = session.standardError();
            const bool named = said.contains(QStringLiteral("the picture \u201cPhoto\u201d cannot be drawn"));
            if (status != 0) {
                EXPECT_EQ(status, 2) << session.state();
                EXPECT_TRUE(said.contains(QStringLiteral("Pictures is a link")) || named) << session.state();
                if (!named)
                    continue;
            }
            ++prints;
            const std::unique_ptr<Poppler::Document> printed = Poppler::Document::load(pdf);
            ASSERT_TRUE(printed && printed->numPages() == 1);
            const QImage page = printed->page(0)->renderToImage(36, 36).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(pixelsOfPhoto(page, theirs), 0) << "a photo of the user's was read into the page";
            EXPECT_EQ(pixelsOfPhoto(page, QColor(Qt::red)) > 0, !named) << "printed without its photo, saying nothing";
        }
        swaps = swapper.swaps();
    }
    EXPECT_EQ(prints, Prints) << "in " << runs << " runs";
    EXPECT_GT(swaps, runs) << "the swapping ran while the program did";
    EXPECT_EQ(filesIn(mine), before);
    const QString pictures = QDir(package).filePath(DocumentPicturesFolderName);
    if (QFileInfo(pictures).isSymLink()) {
        ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(pictures).constData(), AT_FDCWD,
                              QFile::encodeName(QDir(package).filePath(QStringLiteral("PicturesDecoy"))).constData(),
                              RENAME_EXCHANGE),
                  0);
    }
    for (const QString &name : UnusedPictureFiles + QStringList{QStringLiteral("Photo.jpg")})
        EXPECT_TRUE(QFileInfo(QDir(pictures).filePath(name)).isFile()) << "the package keeps " << name.toStdString();
}

namespace {

// Pixels of a PDF page rendered at `scale` pixels a point that are
// `isOfColour` in `points` of the layout, which prints a quarter inch in.
template<class Colour>
int pixelsOnPaper(const QImage &sheet, const QRectF &points, qreal scale, Colour isOfColour)
{
    constexpr qreal PrintedInset = 18;
    const QRectF onPaper = points.translated(PrintedInset, PrintedInset);
    const QRect pixels = QRectF(onPaper.topLeft() * scale, onPaper.size() * scale).toAlignedRect().intersected(sheet.rect());
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += isOfColour(sheet.pixelColor(x, y)) ? 1 : 0;
    return count;
}

} // namespace

// Printed by the program from saved documents: a small month grid's busy
// days each with the sign of the events they cannot show, where the
// layout puts it, and an event's picture chosen for it, in its box.
TEST(Program, PrintsEveryDaysSignOfMoreAndEventPictures)
{
    ProgramSession session;
    GridPages busy({CalendarDate(2027, 3, 1), 1, QSizeF(576, 756), std::nullopt});
    fitLayoutToPaper(busy.layout(), QPageSize::Letter);
    // A grid of the size whose busy days printed their first title alone.
    busy.grid().setWidth(320);
    busy.grid().setHeight(220);
    const auto timed = [](int day, int hour, const QString &title) {
        const CalendarDate start(2027, 3, day, hour, 0);
        return EventLine{false, start, start.dateByAddingSeconds(1800), title, {}, 0};
    };
    QList<EventLine> lines{{true, CalendarDate(2027, 3, 5), CalendarDate(2027, 3, 5), QStringLiteral("Yoga"), {}, 0},
                           timed(5, 9, QStringLiteral("Standup")), timed(5, 11, QStringLiteral("Review")),
                           timed(5, 14, QStringLiteral("Dentist"))};
    for (int hour = 8; hour < 20; ++hour)
        lines.append(timed(12, hour, QStringLiteral("Interview at %1").arg(hour)));
    busy.addEvents(lines);

    GridPages pictured({CalendarDate(2027, 3, 1), 1, QSizeF(576, 756), std::nullopt});
    fitLayoutToPaper(pictured.layout(), QPageSize::Letter);
    const CalendarDate trip(2027, 3, 10);
    Event *event = pictured.addEvents({{true, trip, trip, QStringLiteral("Harbour trip"), {}, 0}}).first();
    const QColor green(30, 160, 60);
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(green);
    const QString photoPath = session.work(QStringLiteral("harbour.png"));
    ASSERT_TRUE(photo.save(photoPath));
    event->changePicture(photoPath);

    QList<QRectF> signs;
    QRectF picture;
    for (GridPages *pages : {&busy, &pictured}) {
        pages->pagePicture(0);
        for (const PlacedDay &day : pages->grid().placedEvents())
            if (!day.sign.isNull())
                signs.append(day.sign.rect);
        for (const GridEventShape &shape : pages->grid().dayShapes().dayForDate(trip)->eventShapes)
            picture = shape.imageRect.isNull() ? picture : shape.imageRect;
    }
    ASSERT_EQ(signs.size(), 2) << "the busy days";
    ASSERT_FALSE(picture.isEmpty());
    const QString busyPath = session.work(QStringLiteral("Busy.orvane"));
    const QString picturedPath = session.work(QStringLiteral("Pictured.orvane"));
    ASSERT_FALSE(DocumentPackage::saveAs(busy.document(), busyPath).has_value());
    ASSERT_FALSE(DocumentPackage::saveAs(pictured.document(), picturedPath).has_value());
    const QString pdfPath = session.work(QStringLiteral("Printed.pdf"));

    ASSERT_EQ(session.run({QStringLiteral("--print-pdf"), pdfPath, busyPath, picturedPath}), 0)
        << session.standardError().toStdString();

    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    constexpr qreal Scale = 3;
    const QImage busySheet = pdf->page(0)->renderToImage(72 * Scale, 72 * Scale);
    const QImage picturedSheet = pdf->page(1)->renderToImage(72 * Scale, 72 * Scale);
    const auto isRed = [](const QColor &pixel) { return pixel.red() > 170 && pixel.green() < 120 && pixel.blue() < 120; };
    for (const QRectF &sign : std::as_const(signs))
        EXPECT_GE(pixelsOnPaper(busySheet, sign, Scale, isRed), sign.width() * sign.height() * Scale * Scale / 4)
            << "a sign at " << sign.x() << ", " << sign.y();
    const auto isGreen = [&](const QColor &pixel) {
        return std::abs(pixel.red() - green.red()) + std::abs(pixel.green() - green.green())
            + std::abs(pixel.blue() - green.blue()) < 40;
    };
    EXPECT_GE(pixelsOnPaper(picturedSheet, picture, Scale, isGreen), picture.width() * picture.height() * Scale * Scale / 2)
        << "the event's picture in its box";
}

TEST(Program, WritesAScreenshotOfTheFrontWindowAndSavesNothing)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = yearPackage(session);
    addUnusedPictures(year);
    const std::map<QString, QByteArray> before = filesIn(year);
    const QString shot = session.work(QStringLiteral("window.png"));

    ASSERT_EQ(session.run({QStringLiteral("--screenshot"), shot, year}, display.name()), 0)
        << session.standardError().toStdString();

    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 600);
    EXPECT_GE(picture.height(), 400);
    EXPECT_EQ(filesIn(year), before);
    expectTheNextSaveRemovesUnusedPictures(year);
}

TEST(Program, UnderAWindowSystemItsKeysMakeDocumentsAndQuittingAsksAboutChanges)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = yearPackage(session);
    const XDoTool tool(display.name());

    session.start({year}, display.name());
    const QString yearWindow = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(yearWindow.isEmpty());
    ASSERT_TRUE(firstRunWindowShown(tool));
    ASSERT_TRUE(tool.focus(yearWindow));
    tool.key(QStringLiteral("ctrl+n"));
    ASSERT_FALSE(waitPastYearQuestion(tool, QStringLiteral("^Untitled")).isEmpty()) << "New makes a blank document";

    // The next month: an edit of the document.
    tool.focus(yearWindow);
    tool.key(QStringLiteral("ctrl+Next"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty()) << "the title marks the change";

    // Quitting asks; Escape cancels and the program goes on.
    tool.key(QStringLiteral("ctrl+q"));
    const QString question = tool.waitForWindow(QStringLiteral("^Orvane$"));
    ASSERT_FALSE(question.isEmpty());
    tool.focus(question);
    tool.key(QStringLiteral("Escape"));
    EXPECT_TRUE(Polling::until([&] { return !tool.isShown(question); }));
    EXPECT_TRUE(tool.caughtUp(yearWindow));
    EXPECT_TRUE(session.isRunning());
    EXPECT_TRUE(tool.hasWindow(QStringLiteral("^Year")));

    // Asked again, Return saves, and the run ends.
    tool.focus(yearWindow);
    tool.key(QStringLiteral("ctrl+q"));
    const QString again = tool.waitForWindow(QStringLiteral("^Orvane$"));
    ASSERT_FALSE(again.isEmpty());
    tool.focus(again);
    tool.key(QStringLiteral("Return"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();

    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult reopened = DocumentLifecycle::open(year);
    ASSERT_TRUE(reopened.document);
    EXPECT_EQ(reopened.document->currentLayout()->currentPage(), 1) << "the change was saved";
}

TEST(Program, ANewEventTypedInTheListIsSavedWithTheDocument)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = yearPackage(session);
    const XDoTool tool(display.name());

    session.start({year}, display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_TRUE(firstRunWindowShown(tool));
    tool.focus(window);
    // The list shows beside the page; the new event's title is typed in it.
    tool.key(QStringLiteral("ctrl+alt+n"));
    ASSERT_TRUE(tool.caughtUp(window));
    tool.type(QStringLiteral("Picnic"));
    tool.key(QStringLiteral("Return"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty()) << "the new event is an edit";
    tool.key(QStringLiteral("ctrl+s"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year$")).isEmpty()) << "saved";
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();

    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult reopened = DocumentLifecycle::open(year);
    ASSERT_TRUE(reopened.document);
    QStringList titles;
    for (ManagedObject *object : reopened.document->calendar()->allEvents())
        titles << dynamic_cast<Event *>(object)->title();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Picnic")});
}

TEST(Program, ANoteInsertedThroughItsKeyIsSavedWithTheTitleBeingTyped)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = yearPackage(session);
    const XDoTool tool(display.name());

    session.start({year}, display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_TRUE(firstRunWindowShown(tool));
    tool.focus(window);
    // Insert > Note: the note's title is edited at once, its text selected.
    tool.key(QStringLiteral("ctrl+alt+t"));
    ASSERT_TRUE(tool.caughtUp(window));
    tool.type(QStringLiteral("Groceries"));
    // Saving writes the title being typed back first.
    tool.key(QStringLiteral("ctrl+s"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year$")).isEmpty()) << "saved";
    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();

    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult reopened = DocumentLifecycle::open(year);
    ASSERT_TRUE(reopened.document);
    QStringList titles;
    for (DisplayItem *item : reopened.document->currentLayout()->displayItemsOnPage(0))
        titles << item->title();
    EXPECT_TRUE(titles.contains(QStringLiteral("Groceries"))) << titles.join(QLatin1Char(',')).toStdString();
}

namespace {

// Where the first page's month grid stands in the package, in view pixels
// at the layout's zoom.
QPointF gridPlace(const QString &package)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult opened = DocumentLifecycle::open(package);
    if (!opened.document)
        return {};
    const CalendarLayout *layout = opened.document->currentLayout();
    const QList<DisplayItem *> items = layout->displayItemsOnPage(layout->currentPage());
    const double zoom = layout->scale() > 0 ? layout->scale() / 100 : 1;
    return items.isEmpty() ? QPointF() : QPointF(items.first()->x(), items.first()->y()) * zoom;
}

// Waits until the window of `title` shows no unsaved change.
bool shownSaved(const XDoTool &tool, const QString &title)
{
    return Polling::until([&] { return !tool.hasWindow(QStringLiteral("^%1\\*").arg(title)); });
}

// The current layout's page and zoom as saved in the package.
std::pair<int, double> savedPageAndZoom(const QString &package)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult opened = DocumentLifecycle::open(package);
    if (!opened.document)
        return {-1, 0};
    const CalendarLayout *layout = opened.document->currentLayout();
    return {layout->currentPage(), layout->scale()};
}

} // namespace

TEST(Program, UnderAWindowSystemTheBarsPopUpsFollowAPageChangedByUndoAndTheZoomKeys)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = yearPackage(session);
    ASSERT_EQ(savedPageAndZoom(year), std::make_pair(0, 100.0));
    const XDoTool tool(display.name());

    session.start({year}, display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_TRUE(firstRunWindowShown(tool));
    ASSERT_TRUE(tool.focus(window));
    const QSize size = tool.windowSize(window);
    ASSERT_TRUE(size.isValid());
    // Each pop-up opens on the item it shows; Down and Return choose the
    // one after it, so what is saved tells what the pop-up showed.
    const auto chooseNextItem = [&](int x) {
        tool.click(window, x, size.height() - 13);
        EXPECT_TRUE(tool.caughtUp(window)) << "the pop-up is open";
        tool.key(QStringLiteral("Down"));
        tool.key(QStringLiteral("Return"));
        EXPECT_TRUE(tool.caughtUp(window));
    };

    // Pages 1, 2, 3, then Undo back to page 2.
    tool.key(QStringLiteral("ctrl+Next"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty()) << "the page changed";
    tool.key(QStringLiteral("ctrl+Next"));
    tool.key(QStringLiteral("ctrl+z"));
    ASSERT_TRUE(tool.caughtUp(window));
    // The page pop-up stands in the middle of the bar under the page.
    chooseNextItem(size.width() / 2 + 15);
    // 100 % zoomed in to 125 %; the zoom pop-up stands at the bar's left.
    tool.key(QStringLiteral("ctrl+plus"));
    ASSERT_TRUE(tool.caughtUp(window));
    chooseNextItem(35);

    tool.key(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(shownSaved(tool, QStringLiteral("Year")));
    EXPECT_EQ(savedPageAndZoom(year), std::make_pair(2, 150.0)) << "page 3 and 150 %: each pop-up showed what the keys made";

    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
}

TEST(Program, UnderAWindowSystemAnElementDraggedWithTheMouseMovesAndUndoesAsOneStep)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = yearPackage(session);
    const QPointF before = gridPlace(year);
    const XDoTool tool(display.name());

    session.start({year}, display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_TRUE(firstRunWindowShown(tool));
    ASSERT_TRUE(tool.focus(window));
    const QSize size = tool.windowSize(window);
    ASSERT_TRUE(size.isValid());
    // The page, which the grid fills, stands at the window's left; the event
    // list may take the right.
    tool.drag(window, QPoint(size.width() / 4, size.height() / 2), QPoint(40, 30));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty()) << "the drag changed the page";
    tool.key(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(shownSaved(tool, QStringLiteral("Year")));
    const QPointF moved = gridPlace(year);
    EXPECT_NEAR(moved.x() - before.x(), 40, 1.5) << "the grid follows the pointer";
    EXPECT_NEAR(moved.y() - before.y(), 30, 1.5);

    // One Undo takes the whole drag back.
    tool.key(QStringLiteral("ctrl+z"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty());
    tool.key(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(shownSaved(tool, QStringLiteral("Year")));
    const QPointF undone = gridPlace(year);
    EXPECT_NEAR(undone.x(), before.x(), 0.01);
    EXPECT_NEAR(undone.y(), before.y(), 0.01);

    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
}

TEST(Program, ThePanelBesideADocumentTypesAWidthIntoTheSelectedElementThatIsSavedWithIt)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = yearPackage(session);
    const XDoTool tool(display.name());

    const QDateTime started = QFileInfo(QDir(year).filePath(QStringLiteral("calendar.xml"))).lastModified().addMSecs(1);
    // The element pane on its Size tab, beside the page's elements.
    session.start({QStringLiteral("--settings"), session.work(QStringLiteral("settings")), QStringLiteral("--pane"),
                   QStringLiteral("2"), QStringLiteral("--tab"), QStringLiteral("1"), year},
                  display.name(), QStringLiteral(PANEL_HARNESS_PROGRAM));
    const QString elements = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(elements.isEmpty());
    tool.focus(elements);
    tool.click(elements, 60, 40); // the first row: the month grid
    const QString panel = tool.waitForWindow(QStringLiteral("^Element$"));
    ASSERT_FALSE(panel.isEmpty());
    tool.focus(panel);
    // From the tab bar on to X, Y and Width.
    for (int field = 0; field < 4; ++field)
        tool.key(QStringLiteral("Tab"));
    tool.key(QStringLiteral("ctrl+a"));
    tool.type(QStringLiteral("400 pt"));
    tool.key(QStringLiteral("Return"));
    tool.focus(elements);
    tool.key(QStringLiteral("ctrl+s"));
    // Saved when the package's store is newer than the run's start.
    Polling::until([&] { return QFileInfo(QDir(year).filePath(QStringLiteral("calendar.xml"))).lastModified() >= started; });

    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult saved = DocumentLifecycle::open(year);
    ASSERT_TRUE(saved.document);
    CalendarLayout *layout = saved.document->currentLayout();
    const QList<DisplayItem *> onPage = layout->displayItemsOnPage(layout->currentPage());
    ASSERT_FALSE(onPage.isEmpty());
    EXPECT_FLOAT_EQ(onPage.first()->width(), 400);
    EXPECT_FLOAT_EQ(onPage.first()->height(), 756) << "only the width changed";
}

namespace {

// The places of the elements on page `page` of the package, in page points.
QList<QPointF> elementPlaces(const QString &package, int page)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult opened = DocumentLifecycle::open(package);
    QList<QPointF> places;
    if (!opened.document)
        return places;
    for (const DisplayItem *item : opened.document->currentLayout()->displayItemsOnPage(page))
        places.append(QPointF(item->x(), item->y()));
    return places;
}

// What the clipboard of the virtual display offers, by type.
QStringList clipboardTargets(const QString &display)
{
    return QString::fromLocal8Bit(clipboardData(display, QStringLiteral("TARGETS")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(Program, UnderAWindowSystemAnElementIsCopiedPastedOntoTheNextPageNudgedAndDeleted)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = yearPackage(session);
    const QList<QPointF> first = elementPlaces(year, 0);
    ASSERT_EQ(first.size(), 1);
    const QList<QPointF> second = elementPlaces(year, 1);
    const XDoTool tool(display.name());

    session.start({year}, display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    ASSERT_FALSE(window.isEmpty()) << session.state();
    ASSERT_TRUE(firstRunWindowShown(tool));
    ASSERT_TRUE(tool.focus(window));
    const QSize size = tool.windowSize(window);
    tool.click(window, size.width() / 4, size.height() / 2);
    tool.key(QStringLiteral("ctrl+c"));
    // The copy lands when the program gets to it; a loaded machine is slow.
    QStringList targets;
    Polling::until([&] {
        targets = clipboardTargets(display.name());
        return targets.contains(QStringLiteral("image/png"));
    });
    EXPECT_TRUE(targets.contains(QStringLiteral("OrvaneDisplayItemPBoardType"))) << targets.join(u' ').toStdString();
    EXPECT_TRUE(targets.contains(QStringLiteral("image/png"))) << "other programs take the grid as a picture";

    // Onto the next month only (the question's default answer), then a
    // point to the right.
    const QStringList before = tool.windows(QStringLiteral("^Orvane$"));
    tool.key(QStringLiteral("ctrl+Next"));
    tool.key(QStringLiteral("ctrl+v"));
    // The question is a window of its own.
    const QString question = tool.waitForWindowBesides(QStringLiteral("^Orvane$"), before);
    ASSERT_FALSE(question.isEmpty()) << "the paste asks where to go";
    ASSERT_TRUE(tool.focus(question));
    tool.key(QStringLiteral("Return"));
    EXPECT_TRUE(Polling::until([&] { return !tool.isShown(question); }));
    // Closed, the question may leave the keyboard with another of the program's windows.
    ASSERT_TRUE(tool.focus(window));
    tool.key(QStringLiteral("Right"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty());
    tool.key(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(shownSaved(tool, QStringLiteral("Year")));
    const QList<QPointF> pasted = elementPlaces(year, 1);
    ASSERT_EQ(pasted.size(), second.size() + 1);
    EXPECT_EQ(pasted.last(), first.first() + QPointF(1, 0));
    EXPECT_EQ(elementPlaces(year, 2).size(), second.size()) << "pasted on this month only";

    tool.key(QStringLiteral("Delete"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty());
    tool.key(QStringLiteral("ctrl+s"));
    ASSERT_TRUE(shownSaved(tool, QStringLiteral("Year")));
    EXPECT_EQ(elementPlaces(year, 1), second);

    tool.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
}

TEST(Program, APreferenceChangedInItsWindowIsKeptForTheNextRun)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString year = yearPackage(session);
    const XDoTool tool(display.name());
    const QString settingsFile = QDir(session.environment().value(QStringLiteral("XDG_CONFIG_HOME")))
                                     .filePath(QStringLiteral("Orvane/Orvane.conf"));

    // Each run opens the preferences with Ctrl+comma, moves the start month
    // on by one from the first control and quits.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        session.start({year}, display.name());
        const QString document = tool.waitForWindow(QStringLiteral("^Year"));
        ASSERT_FALSE(document.isEmpty()) << session.state();
        if (run == 1) {
            ASSERT_TRUE(firstRunWindowShown(tool));
        }
        ASSERT_TRUE(tool.focus(document));
        tool.key(QStringLiteral("ctrl+comma"));
        const QString preferences = tool.waitForWindow(QStringLiteral("^General$"));
        ASSERT_FALSE(preferences.isEmpty()) << "the preferences open on their general pane";
        tool.focus(preferences);
        tool.key(QStringLiteral("Down"));
        tool.focus(document);
        tool.key(QStringLiteral("ctrl+q"));
        EXPECT_EQ(session.waitForExit(), 0) << session.standardError().toStdString();
        const UserSettings saved(settingsFile, QSettings::NativeFormat);
        EXPECT_EQ(saved.integerForKey(QStringLiteral("defaultStartMonth")), 1 + run)
            << "each run goes on from the month the last one kept";
    }
}

// What `make install` puts in place is taken by the desktop's own tools, and
// a desktop, with the system's own types beside the installed prefix as on
// every desktop, types the store of a saved calendar as the program's (the
// system's "*.xml" notwithstanding) and opens it with the program.
TEST(DesktopInstall, TheDesktopTypesASavedCalendarAndOpensItWithTheProgram)
{
    const VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    ProgramSession session;
    const QString prefix = session.work(QStringLiteral("prefix"));
    const ToolRun install = runTool(QStringLiteral(CMAKE_PROGRAM),
                                {QStringLiteral("--install"), QStringLiteral(ORVANE_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    ASSERT_EQ(install.exitCode, 0) << install.errors.toStdString();
    const QString share = prefix + QStringLiteral("/share");

    // The tool answers 0 even for a description it refuses: its words tell.
    const ToolRun mime = runTool(QStringLiteral("update-mime-database"), {share + QStringLiteral("/mime")});
    EXPECT_EQ(mime.exitCode, 0);
    EXPECT_FALSE((mime.output + mime.errors).contains(QStringLiteral("Error"))) << mime.output.toStdString();
    const ToolRun entry =
        runTool(QStringLiteral("desktop-file-validate"), {share + QStringLiteral("/applications/orvane.desktop")});
    EXPECT_EQ(entry.exitCode, 0) << entry.output.toStdString() << entry.errors.toStdString();

    const QString package = yearPackage(session);
    const QString store = package + QStringLiteral("/calendar.xml");
    // Another XML file keeps the system's type.
    const QString otherXml = session.work(QStringLiteral("notes.xml"));
    QFile other(otherXml);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("<?xml version=\"1.0\"?>\n<notes/>\n");
    other.close();

    QProcessEnvironment desktop = session.environment(display.name());
    desktop.insert(QStringLiteral("XDG_DATA_DIRS"), share + QStringLiteral(":/usr/local/share:/usr/share"));
    desktop.insert(QStringLiteral("XDG_CONFIG_DIRS"), session.work(QStringLiteral("no-config")));
    // The desktop offers only programs it finds on the path.
    desktop.insert(QStringLiteral("PATH"), prefix + QStringLiteral("/bin:") + desktop.value(QStringLiteral("PATH")));
    const ToolRun type = runTool(QStringLiteral("gio"),
                             {QStringLiteral("info"), QStringLiteral("--attributes=standard::content-type"), store}, desktop);
    EXPECT_TRUE(type.output.contains(QStringLiteral("standard::content-type: application/x-orvane-calendar")))
        << type.output.toStdString() << type.errors.toStdString();
    // GNOME and its kin ask gio, other desktops the shared database's own
    // tool.
    for (const char *kind : {"GNOME", "XFCE", ""}) {
        SCOPED_TRACE(kind);
        QProcessEnvironment typing = desktop;
        typing.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QLatin1String(kind));
        for (const auto &[file, expected] : {std::pair{store, "application/x-orvane-calendar"},
                                             std::pair{otherXml, "application/xml"}}) {
            const ToolRun typed =
                runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file}, typing);
            EXPECT_EQ(typed.output.trimmed().toStdString(), expected) << typed.errors.toStdString();
        }
    }
    const ToolRun opener = runTool(QStringLiteral("gio"), {QStringLiteral("mime"), QStringLiteral("application/x-orvane-calendar")}, desktop);
    EXPECT_TRUE(opener.output.contains(QStringLiteral("Default application for “application/x-orvane-calendar”: orvane.desktop")))
        << opener.output.toStdString() << opener.errors.toStdString();
    const ToolRun defaultApp = runTool(QStringLiteral("xdg-mime"),
                                   {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/x-orvane")}, desktop);
    EXPECT_EQ(defaultApp.output.trimmed(), QStringLiteral("orvane.desktop")) << defaultApp.errors.toStdString();

    // Opened as a user opens it: the installed program shows the calendar.
    desktop.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    QProcess opening;
    opening.setProcessEnvironment(desktop);
    opening.start(QStringLiteral("xdg-open"), {store});
    ASSERT_TRUE(opening.waitForStarted(Polling::HangCapMilliseconds));
    const XDoTool tool(display.name());
    const QString window = tool.waitForWindow(QStringLiteral("^Year"));
    EXPECT_FALSE(window.isEmpty()) << opening.readAllStandardError().toStdString();
    if (!window.isEmpty()) {
        // The first run's window comes up after the document's and takes the
        // keyboard: the keys go to the document once it has.
        EXPECT_TRUE(firstRunWindowShown(tool));
        EXPECT_TRUE(tool.focus(window));
        tool.key(QStringLiteral("ctrl+q"));
    }
    if (!opening.waitForFinished(Polling::HangCapMilliseconds)) {
        // The program runs under xdg-open: both are stopped by their ids.
        for (const qint64 process : descendants(opening.processId()))
            ::kill(pid_t(process), SIGKILL);
        opening.kill();
        opening.waitForFinished(5000);
        ADD_FAILURE() << "the program did not quit";
    }
}

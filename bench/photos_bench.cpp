// Photos of 24 megapixels (6000 x 4000, a camera's JPEG files of some 6 MB
// each, distinct), 25 a page in a grid of picture elements on a calendar of
// Letter pages, as a user makes a photo calendar:
// - printed to a PDF file by the program (`orvane --print-pdf`, each run a
//   process of its own): 25, 50 and 100 photos. The 50 and the 100 are
//   each run back to back with the 25, in turn (PairedRuns); goals: time
//   growing linearly with the photos (within 2.3x and 4.6x of the 25's wall
//   and processor time) and peak memory flat, within 1 GB;
// - page turns in a document of 300 photos (12 pages), shown in a document
//   window (the offscreen screen), each turn the step to the next page as
//   its command makes it: the main thread's processor time from the step to
//   the first drawing of the new page (the photos decoded meanwhile by
//   workers, drawn as they arrive), and the wall time until they have all
//   arrived. Each turn is made once the page before has all its photos.
//   Against the same pages holding 25 notes each instead (PairedRuns on the
//   medians of 11 turns a run); goal: the median turn within 16 ms (a
//   frame) on the main thread.
//
// The photos are made before anything is timed. The print documents hold
// 100 photos of their own; the 300 of the page-turn document are the first
// 25 each under 12 names (its files are links to theirs), each decoded on
// its own, as 300 photos are. Own runs: `--make-photos FOLDER COUNT`,
// `--make-package PATH PHOTOS FOLDER COPIES` (COPIES names for each photo;
// 0 photos make notes instead), `--turn-pages PACKAGE FIGURES`.
#include "bench/support/PairedRuns.h"
#include "bench/support/ProcessRun.h"
#include "bench/support/ProgramFolders.h"
#include "support/CameraPhoto.h"
#include "support/PaperFit.h"
#include "support/QuietWindowHost.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/GridPages.h"

#include "document/CalendarLayout.h"
#include "grids/CellGrid.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "document/commands/ElementCreation.h"
#include "editing/CalendarView.h"
#include "editing/OVScrollView.h"
#include "editing/window/CalendarWindow.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/Note.h"
#include "graphics/ImagePlacement.h"
#include "model/CalendarImage.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int Pairs = 5;
constexpr int PhotosPerPage = 25;
constexpr int PageColumns = 5;
const QSize PhotoFrame(6000, 4000);
const CalendarDate FirstMonth(2027, 1, 1);
constexpr int TurnedPages = 12;
constexpr double FrameSeconds = 0.016;

QString photoFileName(int index)
{
    return QStringLiteral("Photo %1.jpg").arg(index, 3, 10, QChar(u'0'));
}

int makePhotos(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int index = 0; index < count; ++index) {
        QFile file(QDir(folder).filePath(photoFileName(index)));
        const QByteArray bytes = CameraPhoto::jpeg(PhotoFrame, 1, index);
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    return 0;
}

// A small stand-in for each photo, of its shape, for the document to be
// made and saved quickly; the package's files become the photos after.
QString standIn(const QString &folder, int index)
{
    QImage pixels(PhotoFrame / 100, QImage::Format_RGB32);
    pixels.fill(CameraPhoto::cellColour(0, 0, index));
    const QString path = QDir(folder).filePath(QStringLiteral("Photo %1.jpg").arg(index, 4, 10, QChar(u'0')));
    return pixels.save(path, "JPEG") ? path : QString();
}

// Pages of 25 photos (or notes) in a grid, each a frame of the photos' shape.
int makePackage(const QString &path, int photos, const QString &photoFolder, int copies)
{
    const FactorySettings settings;
    const int elements = std::max(photos * copies, TurnedPages * PhotosPerPage);
    const int pages = photos > 0 ? (photos * copies + PhotosPerPage - 1) / PhotosPerPage : TurnedPages;
    GridPages calendar({FirstMonth, pages, QSizeF(576, 756), std::nullopt});
    fitLayoutToPaper(calendar.layout(), QPageSize::Letter);
    CalendarLayout &layout = calendar.layout();
    layout.removeDisplayItemsObject(&calendar.grid(), CalendarLayout::PageScope::AllPages);
    const QTemporaryDir standIns;
    const int count = photos > 0 ? photos * copies : elements;
    for (int index = 0; index < count; ++index) {
        layout.setCurrentPage(index / PhotosPerPage);
        const int place = index % PhotosPerPage;
        const QRectF frame(18 + (place % PageColumns) * 108, 18 + (place / PageColumns) * 144, 102, 68);
        DisplayItem *item = nullptr;
        if (photos > 0) {
            item = calendar.document().elementCreation().addPictureDisplayItemWithPath(standIn(standIns.path(), index),
                                                                                      frame.center());
        } else {
            item = calendar.document().elementCreation().addDisplayItemOfType(ElementType::Note, frame.center());
            if (auto *note = dynamic_cast<Note *>(item))
                note->setTitle(QStringLiteral("Note %1 of a page of notes").arg(index + 1));
        }
        if (!item)
            return 1;
        item->setX(float(frame.x()));
        item->setY(float(frame.y()));
        item->setWidth(float(frame.width()));
        item->setHeight(float(frame.height()));
        if (CalendarImage *picture = item->backgroundImage(); picture && photos > 0)
            picture->setImageMode(ImagePlacement::FittedMode);
    }
    layout.setCurrentPage(0);
    EventLoopTurn::finish();
    if (DocumentPackage::saveAs(calendar.document(), path))
        return 1;
    // The package's pictures become the photos: links to their files, one
    // file for each photo's names.
    const QDir pictures(QDir(path).filePath(QStringLiteral("Pictures")));
    for (int index = 0; index < photos * copies; ++index) {
        const QString name = pictures.filePath(QStringLiteral("Photo %1.jpg").arg(index, 4, 10, QChar(u'0')));
        const QString photo = QDir(photoFolder).filePath(photoFileName(index % photos));
        if (!QFile::remove(name) || ::link(QFile::encodeName(photo).constData(), QFile::encodeName(name).constData()) != 0)
            return 1;
    }
    return 0;
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    return PairedRuns::median(std::move(values));
}

// The document opened in a window; each turn to the next page timed on the
// main thread up to its first drawing, then waited for until every photo
// has arrived. Writes the medians into `figures`: main-thread seconds, the
// wall seconds to the first drawing and to the last photo.
int turnPages(const QString &package, const QString &figures)
{
    const FactorySettings settings;
    DocumentOpenResult opened = DocumentLifecycle::open(package);
    if (!opened.document)
        return 1;
    CalendarDocument &document = *opened.document;
    QuietWindowHost host;
    CalendarWindow window(std::move(opened.document), host);
    window.resize(1000, 900);
    CalendarView &page = window.scrollView()->calendarView();
    int passes = 0;
    QObject::connect(&page, &CalendarView::pageDrawn, [&passes] { ++passes; });
    const auto drawnAgain = [&passes](int since) {
        while (passes == since)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    const auto settled = [&] {
        while (document.pictures().isDecodingForScreen())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        for (int turn = 0; turn < 3; ++turn) {
            EventLoopTurn::finish();
            QApplication::processEvents();
        }
    };
    window.show();
    drawnAgain(0);
    settled();
    std::vector<double> mainThread;
    std::vector<double> firstDrawing;
    std::vector<double> allArrived;
    for (int turn = 1; turn < TurnedPages; ++turn) {
        const int before = passes;
        QElapsedTimer wall;
        wall.start();
        const double start = threadSeconds();
        window.router().perform(QStringLiteral("nextLayoutInterval:"));
        drawnAgain(before);
        mainThread.push_back(threadSeconds() - start);
        firstDrawing.push_back(double(wall.nsecsElapsed()) / 1e9);
        settled();
        allArrived.push_back(double(wall.nsecsElapsed()) / 1e9);
    }
    if (window.document().currentLayout()->currentPage() != TurnedPages - 1)
        return 1;
    QFile out(figures);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(QByteArray::number(median(mainThread)) + ' ' + QByteArray::number(median(firstDrawing)) + ' '
              + QByteArray::number(median(allArrived)) + ' '
              + QByteArray::number(*std::max_element(mainThread.begin(), mainThread.end())));
    return 0;
}

class Bench
{
public:
    int run()
    {
        const QString photos = m_folders.path(QStringLiteral("Photos"));
        if (!ownRun({QStringLiteral("--make-photos"), photos, QStringLiteral("100")})) {
            std::fprintf(stderr, "the photos could not be made\n");
            return 1;
        }
        const QString printed25 = package(QStringLiteral("25 photos"), 25, photos, 1);
        const QString printed50 = package(QStringLiteral("50 photos"), 50, photos, 1);
        const QString printed100 = package(QStringLiteral("100 photos"), 100, photos, 1);
        const QString turned = package(QStringLiteral("300 photos"), 25, photos, 12);
        const QString notes = package(QStringLiteral("300 notes"), 0, photos, 1);
        if (printed25.isEmpty() || printed50.isEmpty() || printed100.isEmpty() || turned.isEmpty() || notes.isEmpty()) {
            std::fprintf(stderr, "the documents could not be made\n");
            return 1;
        }
        // Files a user prints were written long before.
        ::sync();
        printing(printed25, printed50, printed100);
        pageTurns(turned, notes);
        return 0;
    }

private:
    std::optional<PairedRuns::Run> print(const QString &package) const
    {
        return runProcess(QStringLiteral(ORVANE_PROGRAM),
                          {QStringLiteral("--print-pdf"), m_folders.path(QStringLiteral("printed.pdf")), package},
                          m_folders.headlessEnvironment());
    }

    void printing(const QString &printed25, const QString &printed50, const QString &printed100) const
    {
        const PairedRuns fifty =
            PairedRuns::alternately(Pairs, [&] { return print(printed50); }, [&] { return print(printed25); });
        fifty.print("orvane --print-pdf of 50 photos of 24 MP", "of 25",
                    {2.3, PairedRuns::Judged::OnWallAndProcessorTime, 1024});
        const PairedRuns hundred =
            PairedRuns::alternately(Pairs, [&] { return print(printed100); }, [&] { return print(printed25); });
        hundred.print("orvane --print-pdf of 100 photos of 24 MP", "of 25",
                      {4.6, PairedRuns::Judged::OnWallAndProcessorTime, 1024});
    }

    // A run of page turns in a fresh process, its medians as a run: the
    // main thread's time a turn as its seconds.
    std::optional<PairedRuns::Run> turns(const QString &package, std::vector<double> *figures) const
    {
        const QString path = m_folders.path(QStringLiteral("turns"));
        QProcessEnvironment offscreen = m_folders.environment();
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        std::optional<PairedRuns::Run> run = runProcess(QCoreApplication::applicationFilePath(),
                                                        {QStringLiteral("--turn-pages"), package, path}, offscreen);
        QFile file(path);
        if (!run || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QList<QByteArray> read = file.readAll().split(' ');
        if (read.size() != 4)
            return std::nullopt;
        run->seconds = read.at(0).toDouble();
        if (figures)
            for (const QByteArray &figure : read)
                figures->push_back(figure.toDouble());
        return run;
    }

    void pageTurns(const QString &photos, const QString &notes) const
    {
        std::vector<std::vector<double>> photoFigures;
        const PairedRuns runs = PairedRuns::alternately(
            Pairs,
            [&] {
                std::vector<double> figures;
                std::optional<PairedRuns::Run> run = turns(photos, &figures);
                if (run)
                    photoFigures.push_back(figures);
                return run;
            },
            [&] { return turns(notes, nullptr); });
        runs.print("a page turn of 25 photos of 24 MP, main thread to its first drawing", "of 25 notes", {3});
        if (photoFigures.empty())
            return;
        const auto figure = [&photoFigures](size_t which) {
            std::vector<double> values;
            for (const std::vector<double> &figures : photoFigures)
                values.push_back(figures.at(which));
            return median(values);
        };
        std::printf("  a page turn of 25 photos: median %.1f ms on the main thread before its first drawing (goal: "
                    "within %.0f ms)%s, the slowest turn of a run %.1f ms; first drawing after %.0f ms, every photo "
                    "after %.0f ms\n",
                    figure(0) * 1000, FrameSeconds * 1000, figure(0) <= FrameSeconds ? "" : "  MISSED",
                    figure(3) * 1000, figure(1) * 1000, figure(2) * 1000);
    }

    std::optional<PairedRuns::Run> ownRun(const QStringList &arguments) const
    {
        QProcessEnvironment offscreen = m_folders.environment();
        offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return runProcess(QCoreApplication::applicationFilePath(), arguments, offscreen);
    }

    QString package(const QString &name, int photos, const QString &photoFolder, int copies) const
    {
        const QString path = m_folders.path(name + QStringLiteral(".orvane"));
        return ownRun({QStringLiteral("--make-package"), path, QString::number(photos), photoFolder,
                       QString::number(copies)})
            ? path
            : QString();
    }

    ProgramFolders m_folders;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--make-photos") == 0) {
        QApplication application(argc, argv);
        return makePhotos(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    if (argc == 6 && std::strcmp(argv[1], "--make-package") == 0) {
        QApplication application(argc, argv);
        return makePackage(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]),
                           std::atoi(argv[5]));
    }
    if (argc == 4 && std::strcmp(argv[1], "--turn-pages") == 0) {
        QApplication application(argc, argv);
        return turnPages(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication application(argc, argv);
    return Bench().run();
}

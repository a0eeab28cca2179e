// Draws month, week or day pages of events as the program draws them; see
// RenderPageArguments::usage(). Exit status 0 when everything was written,
// 2 for bad arguments or a bad events file (nothing is drawn then), 1 when
// an output could not be written.
#include "EventLines.h"
#include "FactorySettings.h"
#include "GridPages.h"
#include "RenderPageArguments.h"

#include "document/CalendarLayout.h"
#include "document/DocumentError.h"
#include "document/DocumentPackage.h"
#include "platform/memory/ProcessEndSignals.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

constexpr int WriteFailed = 1;
constexpr int BadInput = 2;

// Messages go to stderr, which leaves stdout to the dumps alone. The status comes back unchanged
// so that main() can report and leave in one return statement; the usage text is added for bad
// input and not for a failed write.
int fail(int status, const QString &message)
{
    std::fprintf(stderr, "render_page: %s\n", qPrintable(message));
    if (status == BadInput)
        std::fprintf(stderr, "%s\n", qPrintable(RenderPageArguments::usage()));
    return status;
}

// Answers either the events or a message ready for fail(), so the caller has to look at which
// alternative is held before taking the list.
std::variant<QList<EventLine>, QString> readEvents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("--events \"%1\" cannot be read: %2").arg(path, file.errorString());
    std::variant<QList<EventLine>, QString> events = parseEventLines(QString::fromUtf8(file.readAll()));
    // The parser's message is rewritten in place through the pointer, so the variant still holds a
    // QString and now names the file as well.
    if (QString *fault = std::get_if<QString>(&events))
        *fault = QStringLiteral("%1: %2").arg(path, *fault);
    return events;
}

bool savePicture(const QImage &picture, const QString &path)
{
    // QSaveFile puts the data in a temporary file and replaces the target in commit(). The &&
    // chain stops at the first failure, so a picture that cannot be encoded leaves an earlier file
    // at this path as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // This has to come before the QApplication, which picks its platform plugin while it is
    // constructed; with "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const ProcessEndSignals endSignals;
    QApplication application(argc, argv);
    const FactorySettings settings;
    // Nobody is there to answer: a question fails the run instead of waiting.
    ScriptedPrompter nobody;
    const ScopedPrompter noDialogs(nobody);
    QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program's own name, which is not an option to parse.
    arguments.removeFirst();

    std::variant<RenderPageArguments, QString> parsed = RenderPageArguments::parse(arguments);
    if (const QString *fault = std::get_if<QString>(&parsed))
        return fail(BadInput, *fault);
    // A reference into parsed, which therefore has to stay alive and unassigned for the rest of
    // main().
    const RenderPageArguments &asked = std::get<RenderPageArguments>(parsed);
    std::variant<QList<EventLine>, QString> events = readEvents(asked.eventsFile);
    if (const QString *fault = std::get_if<QString>(&events))
        return fail(BadInput, *fault);
    // The folder is made before any output is written, so a bad --png path ends the run without
    // leaving a PDF behind.
    if (!asked.pngFolder.isEmpty() && !QDir().mkpath(asked.pngFolder))
        return fail(WriteFailed, QStringLiteral("--png \"%1\" cannot be made").arg(asked.pngFolder));

    GridPages pages(asked.pagesSetup());
    pages.addEvents(std::get<QList<EventLine>>(events));
    // Each page's dump describes the drawing it follows; any drawing will do.
    QStringList dumps;
    // The page number is ignored because the dump is taken of whichever page is shown. The
    // parameter lets the same lambda serve as the callback of writePdf() and be called from the
    // picture loop.
    const auto keepDump = [&](int) {
        if (asked.dump)
            dumps.append(pages.dumpOfShownPage());
    };
    if (!asked.pdfFile.isEmpty()) {
        QSaveFile pdf(asked.pdfFile);
        if (!pdf.open(QIODevice::WriteOnly) || !pages.writePdf(pdf, keepDump) || !pdf.commit())
            return fail(WriteFailed, QStringLiteral("--pdf \"%1\" cannot be written: %2").arg(asked.pdfFile,
                                                                                              pdf.errorString()));
    }
    // When a PDF was written its callback has already filled dumps, and the picture loop must not
    // add the pages a second time. Without a PDF the pages are drawn in that loop, if need be only
    // for their dumps.
    const bool dumpsFromPictures = asked.dump && dumps.isEmpty();
    if (!asked.pngFolder.isEmpty() || dumpsFromPictures) {
        for (int page = 0; page < pages.pageCount(); ++page) {
            const QImage picture = pages.pagePicture(page);
            if (dumpsFromPictures)
                keepDump(page);
            if (asked.pngFolder.isEmpty())
                continue;
            // Numbers start at 1 and are padded to at least two digits: page 0 becomes
            // page-01.png, page 99 becomes page-100.png.
            const QString path = QDir(asked.pngFolder).filePath(QStringLiteral("page-%1.png").arg(page + 1, 2, 10, QLatin1Char('0')));
            if (!savePicture(picture, path))
                return fail(WriteFailed, QStringLiteral("\"%1\" cannot be written").arg(path));
        }
    }
    if (!asked.savePackage.isEmpty()) {
        // The drawing above may have left another page current, so the first is chosen again
        // before the document is saved.
        pages.layout().setCurrentPage(0);
        if (const std::optional<DocumentError> fault = DocumentPackage::saveAs(pages.document(), asked.savePackage))
            return fail(WriteFailed, QStringLiteral("--save \"%1\" cannot be written: %2")
                                         .arg(asked.savePackage, fault->localizedDescription));
    }
    // Printed last, so a run that fails to write an output prints no dumps.
    if (asked.dump)
        std::printf("%s\n", qPrintable(dumps.join(u'\n')));
    return 0;
}

#include "app/ProgramRun.h"

#include "app/AppDelegate.h"
#include "app/ApplicationPanels.h"
#include "app/DocumentLocation.h"
#include "app/HeadlessPrompter.h"
#include "app/PdfPrintJob.h"
#include "app/pictures/PictureBrowser.h"
#include "app/services/ApplicationServices.h"
#include "app/update/UpdateCheckRun.h"
#include "document/CalendarDocument.h"
#include "document/DocumentClasses.h"
#include "document/DocumentLifecycle.h"
#include "editing/window/CalendarWindow.h"
#include "exchange/legacy/ImageMover.h"
#include "model/OVDefaults.h"
#include "platform/memory/ProcessEnd.h"
#include "platform/prompt/ScopedPrompter.h"

#include <QApplication>
#include <QIcon>
#include <QImageWriter>
#include <QTextStream>
#include <QTimer>

#include <optional>

namespace {

// A PNG is lossless at any level of compression. The fastest (quality 85
// and over asks for it) writes a window's picture, mostly flat colour, in
// about two thirds of the default level's time, the file hardly bigger.
constexpr int ScreenshotQuality = 85;

void reportFailure(const QString &path, const QString &what)
{
    QTextStream(stderr) << "orvane: " << path << ": " << what << Qt::endl;
}

// With what was found wrong, which an alert tells below its texts: there
// is no one to ask for more at a command line.
QString whatWentWrong(const DocumentError &error)
{
    const QString told = error.localizedDescription + QLatin1Char(' ') + error.localizedFailureReason;
    return error.detail.isEmpty() ? told : told + QStringLiteral(" (") + error.detail + QLatin1Char(')');
}

} // namespace

int ProgramRun::exec(const CommandLine &line, const WindowOrder *order)
{
    if (line.checkUpdates)
        return UpdateCheckRun::exec();
    if (!line.printPdfPath.isEmpty())
        return printPdf(line);
    if (!line.screenshotPath.isEmpty())
        return screenshot(line, order);
    return interactive(line, order);
}

void ProgramRun::launch(AppDelegate &delegate, const QStringList &documents)
{
    // Only a run with windows needs the icon (an SVG, whose reading loads a
    // plugin and its library).
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/orvane.svg")));
    delegate.applicationWillFinishLaunching();
    // Documents named on the command line stand for those handed over while
    // launching: they open in order once it has finished.
    delegate.openFiles(documents);
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
}

int ProgramRun::interactive(const CommandLine &line, const WindowOrder *order)
{
    QApplication::setQuitOnLastWindowClosed(false);
    AppDelegate delegate(order);
    const ApplicationServices services(delegate);
    // Only a run with a user at the screen has panels and greets a first run.
    const ApplicationPanels panels(delegate, [&services] { return QList<QWidget *>{services.pictureBrowser()}; });
    delegate.hooks().showFirstRunPanel = [] { ImageMover::sharedImageMover().showFirstRun(); };
    QObject::connect(&delegate, &AppDelegate::terminated, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    launch(delegate, line.documents);
    QApplication::exec();
    return delegate.failedPaths().isEmpty() ? CommandLine::Success : CommandLine::BadInput;
}

int ProgramRun::screenshot(const CommandLine &line, const WindowOrder *order)
{
    QApplication::setQuitOnLastWindowClosed(false);
    HeadlessPrompter prompter;
    const ScopedPrompter noDialogs(prompter);
    AppDelegate delegate(order);
    delegate.documentController().setOffersTemplates(false);
    int status = CommandLine::Success;
    QObject::connect(&delegate, &AppDelegate::terminated, qApp, [&status] { QCoreApplication::exit(status); },
                     Qt::QueuedConnection);
    launch(delegate, line.documents);
    QTimer::singleShot(0, &delegate, [&] {
        CalendarWindow *front = delegate.documentController().frontmostWindow();
        if (!front) {
            status = CommandLine::BadInput;
            return;
        }
        QObject::connect(front, &CalendarWindow::pageDrawn, &delegate, [&, front] {
            // Nothing is saved: the run ends without closing (and so
            // without asking about) any document.
            QImageWriter picture(line.screenshotPath, "PNG");
            picture.setQuality(ScreenshotQuality);
            if (!picture.write(front->grab().toImage())) {
                reportFailure(line.screenshotPath, QStringLiteral("the picture cannot be written"));
                QCoreApplication::exit(CommandLine::WriteFailed);
                return;
            }
            QCoreApplication::exit(delegate.failedPaths().isEmpty() ? CommandLine::Success
                                                                     : CommandLine::BadInput);
        });
    });
    const int ended = QApplication::exec();
    // The documents stay open to the end, as they do for a user.
    endProcessLeavingMemoryToTheSystem(ended);
    return ended;
}

int ProgramRun::printPdf(const CommandLine &line)
{
    HeadlessPrompter prompter;
    const ScopedPrompter noDialogs(prompter);
    SetupOVDefaults();
    registerDocumentClasses();

    bool allOpened = true;
    std::vector<std::unique_ptr<CalendarDocument>> documents;
    for (const QString &path : line.documents) {
        const DocumentLocation location = DocumentLocation::resolve(path);
        if (location.kind == DocumentLocation::Kind::InTrash) {
            reportFailure(path, QStringLiteral("the document is in the trash"));
            allOpened = false;
            continue;
        }
        std::optional<DocumentError> error = location.refusal(path);
        if (!error) {
            DocumentOpenResult opened = DocumentLifecycle::open(location.packagePath);
            if (opened.document) {
                documents.push_back(std::move(opened.document));
                continue;
            }
            error = opened.error;
        }
        reportFailure(path, error ? whatWentWrong(*error) : QStringLiteral("not opened"));
        allOpened = false;
    }
    if (line.documents.isEmpty())
        documents.push_back(DocumentLifecycle::makeUntitledDocument());

    PdfPrintJob job(line.printPdfPath);
    for (const std::unique_ptr<CalendarDocument> &document : documents)
        if (!job.print(*document))
            reportFailure(DocumentLifecycle::displayName(*document), QStringLiteral("its pages cannot be printed"));
    int status = allOpened ? CommandLine::Success : CommandLine::BadInput;
    if (!documents.empty() && !job.finish()) {
        reportFailure(line.printPdfPath, QStringLiteral("the PDF cannot be written"));
        status = CommandLine::WriteFailed;
    }
    // A page printed without a picture it shows is no page printed as asked.
    for (const std::unique_ptr<CalendarDocument> &document : documents) {
        const QMap<QString, QString> undrawn = document->pictures().takeUndrawnPictures();
        for (auto picture = undrawn.cbegin(); picture != undrawn.cend(); ++picture)
            reportFailure(DocumentLifecycle::displayName(*document),
                          QStringLiteral("the picture \u201c%1\u201d cannot be drawn: %2").arg(picture.key(), picture.value()));
        if (!undrawn.isEmpty() && status == CommandLine::Success)
            status = CommandLine::BadInput;
    }
    endProcessLeavingMemoryToTheSystem(status);
    return status;
}

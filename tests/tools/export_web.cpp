// Exports the pages of a calendar document as web pages, as the program's
// web export does; see ExportWebArguments::usage(). Exit status 0 when done,
// 1 when cancelled or failed, 2 for bad arguments.
#include "ExportWebArguments.h"
#include "GridPages.h"
#include "HeadlessTool.h"
#include "ToolDocuments.h"
#include "ToolExportView.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/templates/TemplateApplication.h"
#include "document/templates/TemplateFile.h"
#include "exchange/export/ExportControllers.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QFile>

#include <cstdio>

namespace {

// Exit statuses: Failed also covers a cancelled export, BadInput whatever is refused before the
// export starts.
constexpr int Failed = 1;
constexpr int BadInput = 2;

int fail(int status, const QString &message)
{
    std::fprintf(stderr, "export_web: %s\n", qPrintable(message));
    // Usage follows only bad input; a failed or cancelled export prints its message alone.
    if (status == BadInput)
        std::fprintf(stderr, "%s\n", qPrintable(ExportWebArguments::usage()));
    return status;
}

// A saved document, or a month grid filling each page over the months with
// the events of the file, as the page renderer makes them.
struct ExportedDocument
{
    // documentToExport fills exactly one of the two pointers. document() falls back to made
    // without a null check, so it must not be called on an empty struct. The struct owns the
    // document, and the reference it gives lasts only as long as the struct.
    std::unique_ptr<CalendarDocument> saved;
    std::unique_ptr<GridPages> made;
    CalendarDocument &document() { return saved ? *saved : made->document(); }
};

// Answers the document or a message for the user. Without an events file, it opens the saved
// package; otherwise it builds grid pages, adds the events, and then applies the template if one
// is given.
std::variant<ExportedDocument, QString> documentToExport(const ExportWebArguments &asked)
{
    ExportedDocument exported;
    if (asked.eventsFile.isEmpty()) {
        // No first month and zero months are passed, because the month range is used only for the
        // grid pages made below.
        std::variant<std::unique_ptr<CalendarDocument>, QString> opened = ToolDocuments::openOrMake(asked.documentPackage, {}, 0);
        if (const QString *fault = std::get_if<QString>(&opened))
            return *fault;
        exported.saved = std::move(std::get<std::unique_ptr<CalendarDocument>>(opened));
        return exported;
    }
    QFile file(asked.eventsFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("--events \"%1\" cannot be read: %2").arg(asked.eventsFile, file.errorString());
    // The lines are parsed before any page is made, so a faulty events file ends here with its
    // name put before the parser's message.
    const std::variant<QList<EventLine>, QString> lines = parseEventLines(QString::fromUtf8(file.readAll()));
    if (const QString *fault = std::get_if<QString>(&lines))
        return QStringLiteral("%1: %2").arg(asked.eventsFile, *fault);
    exported.made = std::make_unique<GridPages>(GridPages::Setup{asked.firstMonth, asked.months});
    exported.made->addEvents(std::get<QList<EventLine>>(lines));
    if (!asked.templateFile.isEmpty()) {
        const TemplateFile::Contents read = TemplateFile::read(asked.templateFile);
        if (!read.problem.isEmpty())
            return QStringLiteral("--template \"%1\": %2").arg(asked.templateFile, read.problem);
        // An empty problem means the template was applied; any other text becomes the fault.
        const QString problem = TemplateApplication(exported.made->document())
                                    .apply(read.dictionary, TemplateTarget::NewLayout, {});
        if (!problem.isEmpty())
            return QStringLiteral("--template \"%1\": %2").arg(asked.templateFile, problem);
        // Runs after the template is applied and before main reads the layout's page count and
        // current page.
        EventLoopTurn::finish();
    }
    return exported;
}

} // namespace

int main(int argc, char **argv)
{
    // Kept for the whole run, because its prompter holds the alerts reported at the end.
    const HeadlessTool tool(argc, argv);
    std::variant<ExportWebArguments, QString> parsed = ExportWebArguments::parse(HeadlessTool::arguments());
    if (const QString *fault = std::get_if<QString>(&parsed))
        return fail(BadInput, *fault);
    const ExportWebArguments &asked = std::get<ExportWebArguments>(parsed);
    std::variant<ExportedDocument, QString> opened = documentToExport(asked);
    if (const QString *fault = std::get_if<QString>(&opened))
        return fail(BadInput, *fault);
    // A reference into opened, which must therefore outlive the view and the controllers built on
    // it.
    CalendarDocument &document = std::get<ExportedDocument>(opened).document();
    const CalendarLayout *layout = document.currentLayout();
    if (!layout)
        return fail(BadInput, QStringLiteral("the document has no layout"));
    // The settings are worked out only now, since they need the page count and current page of the
    // opened document.
    std::variant<WebExportSettings, QString> settings =
        asked.settings({layout->layoutPageCount(), layout->currentPage()});
    if (const QString *fault = std::get_if<QString>(&settings))
        return fail(BadInput, *fault);

    ToolExportView view(document);
    ExportControllers hub(&view);
    WebExportController &exporter = hub.webExportController();
    // Has to come before the export call below, which takes only the output file and the replacing
    // choice.
    exporter.settings() = std::get<WebExportSettings>(settings);
    if (asked.noShrink)
        exporter.setShrinking({QString()});
    const WebExportController::Outcome outcome = exporter.createExportFilesWithIndex(
        asked.outFile, asked.force ? WebExportController::Replacing::Replace : WebExportController::Replacing::Ask);
    // Printed before the outcome is looked at, so a cancelled or failed export also lists the
    // files it reports as created.
    for (const QString &file : exporter.createdFilesArray())
        std::printf("%s\n", qPrintable(file));
    switch (outcome) {
    case WebExportController::Outcome::Finished:
        return 0;
    case WebExportController::Outcome::Cancelled:
        // With alerts recorded, their texts follow the word "cancelled", joined by spaces.
        return fail(Failed, tool.prompter().alerts().isEmpty() ? QStringLiteral("cancelled")
                                                               : QStringLiteral("cancelled: ") + tool.prompter().alerts().join(u' '));
    case WebExportController::Outcome::Failed:
        // Leaves the switch for the shared return below, where the alerts alone make up the
        // message.
        break;
    }
    return fail(Failed, tool.prompter().alerts().join(u' '));
}

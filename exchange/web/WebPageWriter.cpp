/*
 * Exports calendar pages as HTML files with their pictures, and an index page that links them.
 * write prepares a PageRun with what the pages share, shows and writes the pages in order, then
 * adds the index and waits for the pictures still being shrunk. Each page body comes either from
 * elementsHtml, element by element, or from tableHtml, as a month table. Files go out through
 * writeFile or writePicture, which record them in m_createdFiles or m_failures; a failed file does
 * not stop the run.
 */
#include "exchange/web/WebPageWriter.h"

#include "document/CalendarLayout.h"
#include "document/OutputPageScope.h"
#include "elements/drawing/CacheLayerBox.h"
#include "elements/drawing/CalendarImagePainter.h"
#include "elements/drawing/ElementOutput.h"
#include "elements/html/ElementHtml.h"
#include "elements/html/HtmlConstants.h"
#include "elements/html/HtmlText.h"
#include "elements/html/WebPictureWriter.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/Note.h"
#include "exchange/ExchangeLog.h"
#include "exchange/web/WebExportFolder.h"
#include "exchange/web/WebMonthTable.h"
#include "exchange/web/WebPageParts.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/Event.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QFile>
#include <QHash>

#include <memory>

namespace {

constexpr int MonthlyInterval = 0;
constexpr int WeeklyInterval = 1;
constexpr int PictureNoteType = 1;
// Used by filesToReplace and by writeIndex, so a name added here is both looked for beforehand and
// written.
const QString NavigationPictures[] = {QStringLiteral("webRight.jpg"), QStringLiteral("webLeft.jpg")};

QString fragment(const char *key, const QVariantList &arguments = {})
{
    return ElementHtml::fragment(key, arguments);
}

// The layout draws for the web, at the export's scale, while it lives.
class WebDrawing
{
public:
    WebDrawing(CalendarLayout &layout, double factor)
        : m_layout(layout)
    {
        m_layout.setDrawingToWeb(true, float(factor));
    }
    // Runs on each way out of the scope, exceptions included. It sets web drawing off and the
    // scale to 1, not back to earlier values.
    ~WebDrawing() { m_layout.setDrawingToWeb(false, 1); }
    Q_DISABLE_COPY_MOVE(WebDrawing)

private:
    CalendarLayout &m_layout;
};

// The element's finished look (ElementOutput, a pixel a point), made smaller
// for a page that fits a display.
QImage scaledPicture(DisplayItem &item, double factor)
{
    const QImage picture = item.output().imageRepresentation();
    if (picture.isNull() || factor >= 1)
        return picture;
    // The max keeps a thin element visible: 400 by 3 at a factor of 0.1 rounds to 40 by 0, and
    // scaling to an empty size would give a null image. The size already keeps the proportions, so
    // the aspect mode has nothing to add.
    const QSize size(std::max(1, qRound(picture.width() * factor)), std::max(1, qRound(picture.height() * factor)));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// What one call of write shares between its pages. The script, the links and previousFile grow
// from page to page, so pages have to be written in order.
struct WebPageWriter::PageRun
{
    // Null unless the pictures are PNG and a tool path is set; writePicture chooses its way by
    // this.
    std::unique_ptr<PictureShrinker> shrinker;
    int first = 0;
    int count = 0;
    bool singlePage = false;
    bool table = false;
    double factor = 1;
    double width = 0;
    double height = 0;
    QString footer;
    QString customLink;
    QString script;
    // The script part for the run's first page, kept apart because writeIndex puts it after the
    // parts of all the months.
    QString defaultPart;
    QString links;
    QString previousFile;
    // Set from inside a page, by elementsHtml or by the month table, and read by the page loop in
    // write.
    bool cancelled = false;
};

WebPageWriter::WebPageWriter(CalendarLayout &layout, const QString &documentName, const WebExportSettings &settings,
                             const PictureShrinker::Options &shrinking)
    : m_layout(layout)
    , m_documentName(documentName)
    , m_settings(settings)
    , m_shrinking(shrinking)
{
}

// Pages are made smaller but not larger: choice 2 gives a layout 1560 high 780 / 1560 = 0.5, while
// one 600 high stays at 1. A height of zero returns early, before the division.
double WebPageWriter::scaleFactor() const
{
    static constexpr double DisplayHeights[] = {0, 620, 780, 1004};
    const int optimize = m_settings.optimizeForDisplay();
    const double height = m_layout.height();
    if (optimize < 1 || optimize > 3 || height <= 0)
        return 1;
    return std::min(1.0, DisplayHeights[optimize] / height);
}

// Dropping the last two digits turns a dateOnlyInt of 20240301 into 202403 for a monthly layout.
// Page files, their pictures and filesToReplace all build on this name, so a change here changes
// what is found as existing.
QString WebPageWriter::pageBaseName(const WebExportFolder &folder, int page) const
{
    const CalendarDate date = m_layout.dateOfIntervalWithPageNumber(page);
    const QString stamp = m_layout.layoutInterval() == MonthlyInterval
        ? QString::number(date.dateOnlyInt() / 100)
        : QString::number(date.dateOnlyInt());
    return folder.baseName() + QLatin1Char('_') + stamp;
}

// Foretells the names write will use, so the two must be kept in step. A single page is written
// under the index name, so its own page name and the navigation pictures are left out.
QStringList WebPageWriter::filesToReplace(const WebExportFolder &folder) const
{
    QStringList planned{folder.indexName()};
    QStringList pageBases;
    for (int page = m_settings.firstPage(); page <= m_settings.lastPage(); ++page)
        pageBases << pageBaseName(folder, page);
    if (m_settings.exportRangeStyle() != WebExportSettings::CurrentPage) {
        for (const QString &base : pageBases)
            planned << base + QStringLiteral(".html");
        for (const QString &picture : NavigationPictures)
            planned << folder.imagesFolderName() + QLatin1Char('/') + picture;
    }
    // Pictures are searched by page prefix because their full names depend on the elements and the
    // format. This also finds pictures of earlier exports of the same pages in another format.
    return folder.existing(planned) + folder.existingPictures(pageBases);
}

// White also stands in when the colour mode is on but the colour has no CSS value.
QString WebPageWriter::background() const
{
    if (m_layout.backgroundColorMode() != 0) {
        if (const std::optional<QString> color = cssColorValue(m_layout.backgroundColor()))
            return *color;
    }
    return QStringLiteral("#FFFFFF");
}

WebPageWriter::Result WebPageWriter::write(const WebExportFolder &folder, const Progress &progress)
{
    // Both lists describe the latest run alone, so they are emptied before the first way out.
    m_createdFiles.clear();
    m_failures.clear();
    // Tested before anything is drawn or written, so a refusal leaves the folder as it was.
    if (const std::optional<QString> refused = folder.checkImagesFolder()) {
        m_failures << *refused;
        return Result::Failed;
    }
    PageRun run;
    if (m_settings.graphicsFormat() == WebExportSettings::Png && !m_shrinking.toolPath.isEmpty())
        run.shrinker = std::make_unique<PictureShrinker>(m_shrinking);
    run.first = m_settings.firstPage();
    // firstPage and lastPage both give 0 for an empty layout, which would count as one page; the
    // test makes it none. Pages 3 to 5 give 3.
    run.count = m_layout.layoutPageCount() > 0 ? m_settings.lastPage() - run.first + 1 : 0;
    run.singlePage = m_settings.exportRangeStyle() == WebExportSettings::CurrentPage;
    run.table = m_settings.renderGraphically() == WebExportSettings::MonthTable;
    run.factor = scaleFactor();
    run.width = m_layout.width() * run.factor;
    run.height = m_layout.height() * run.factor;
    run.footer = WebPageParts::footer(m_settings);
    run.customLink = WebPageParts::customLink(m_settings);
    run.script = fragment("HtmlDocumentJavaScriptCommon");
    {
        // The block ends the web drawing before the index is written and the shrinking is waited
        // for.
        OutputPageScope pages(m_layout);
        const WebDrawing drawing(m_layout, run.factor);
        for (int k = 0; k < run.count && !run.cancelled; ++k) {
            pages.showPage(run.first + k);
            writePage(folder, run, k, progress);
        }
    }
    // A single page already sits under the index name, and an index written now would replace it.
    // A cancelled run gets no index.
    if (!run.cancelled && !run.singlePage)
        writeIndex(folder, run);
    if (run.shrinker) {
        // Runs after a cancel too, since pages already written refer to pictures handed to the
        // shrinker. The max avoids a division by zero when none was started.
        run.shrinker->waitForAll(ShrinkingWaitLimit, [&progress](int finished, int started) {
            progress.status(localizedString(QStringLiteral("ExportStatusShrinkingMsg"), OVWebExportStringsTable),
                            100.0 * finished / std::max(1, started));
            return progress.keepGoing();
        });
    }
    progress.status(localizedString(QStringLiteral("ExportStatusFinishedMsg"), OVWebExportStringsTable), 100);
    // A cancel outranks failures: the result is Cancelled even when m_failures has entries.
    if (run.cancelled)
        return Result::Cancelled;
    return m_failures.isEmpty() ? Result::Finished : Result::Failed;
}

// Puts one page together in order: header, navigation, body, footer. On the way it adds the page's
// link and script part to `run` for the index. `k` counts within the run, `page` within the
// layout.
void WebPageWriter::writePage(const WebExportFolder &folder, PageRun &run, int k, const Progress &progress)
{
    const int page = run.first + k;
    const CalendarDate date = m_layout.dateOfIntervalWithPageNumber(page);
    const QString pageName = m_layout.nameOfInterval(page);
    const QString pageBase = pageBaseName(folder, page);
    const QString fileName = pageBase + QStringLiteral(".html");
    // Empty on the last page of the run, even when the layout goes on after it: in a run of 3, k =
    // 2 has no next file.
    const QString nextFile = k + 1 < run.count ? pageBaseName(folder, page + 1) + QStringLiteral(".html") : QString();
    const QString images = htmlLinkAttribute(folder.imagesFolderName());

    if (m_settings.createWebRedirect() && m_layout.layoutInterval() == MonthlyInterval) {
        // The script goes to the page as a link does: by its address.
        const QString address = WebPageParts::scriptString(relativeAddress(fileName));
        // JavaScript's Date counts months from 0, so month 3 goes in as 2.
        run.script += fragment("HtmlDocumentJavaScriptMonthSelectBit",
                               {date.yearOfCommonEra(), date.monthOfYear() - 1, address});
        if (k == 0)
            run.defaultPart = fragment("HtmlDocumentJavaScriptDefaultSelectBit", {address});
    }
    QString html = fragment("HtmlDocumentHeader", {htmlEscaped(pageName), fragment("HtmlDocumentCSS"), background()});
    html.reserve(4096);
    run.links += fragment("HtmlDocumentLinkToPage", {htmlLinkAttribute(fileName), htmlEscaped(pageName)});
    // A page with no page before or after it has no step that way, not a
    // step to a page that is not there.
    const QString previous = k == 0 ? fragment("HtmlDocumentEmptyPreviousNavDiv")
                                    : fragment("HtmlDocumentPreviousNavDiv", {htmlLinkAttribute(run.previousFile), images});
    const QString next = nextFile.isEmpty() ? fragment("HtmlDocumentEmptyNextNavDiv")
                                            : fragment("HtmlDocumentNextNavDiv", {htmlLinkAttribute(nextFile), images});
    // A table page has no set width and takes the fragment without one; a page of placed elements
    // passes its scaled width.
    const QString navigation = run.table
        ? fragment("HtmlDocumentNavigationLinksDynDiv", {previous, next, run.customLink})
        : fragment("HtmlDocumentNavigationLinksDiv", {run.width, previous, next, run.customLink});
    // Must follow the building of `previous`, or the page would link back to itself.
    run.previousFile = fileName;

    progress.status(stringWithFormat(ovString(QStringLiteral("ExportStatusMsg")), {pageName}), 100.0 * k / run.count);
    // A single page has nowhere to step to, so its navigation is replaced by the custom link
    // alone.
    QString navigationOrLink = navigation;
    if (run.singlePage) {
        navigationOrLink = run.table
            ? QStringLiteral("<div class=\"centered\">%1</div>\n")
                  .arg(fragment("HtmlRepresentationForNote", {QStringLiteral("width: 90%"), run.customLink}))
            : fragment("HtmlRepresentationForNote",
                       {QStringLiteral("width: %1px").arg(QString::number(run.width, 'f', 0)), run.customLink});
    }
    html += navigationOrLink;
    // Either call may set run.cancelled. The page is still closed with its footer and written with
    // what it has so far, and the loop in write then ends.
    html += run.table ? tableHtml(folder, pageBase, page, run, progress) : elementsHtml(folder, pageBase, page, run, progress);
    if (run.table) {
        html += QStringLiteral("<div class=\"centered\">%1%2</div>\n").arg(run.footer, run.singlePage ? QString() : navigation);
        html += fragment("HtmlDocumentFloatingFooter");
    } else {
        // Placed elements are positioned by coordinates, so the footer is given the scaled page
        // size to work from.
        html += fragment("HtmlDocumentAbsFooter",
                         {run.height + 120, run.width + 2, run.footer + (run.singlePage ? QString() : navigation)});
    }
    const QString written = run.singlePage ? folder.indexName() : fileName;
    writeFile(folder, written, html.toUtf8());
}

// Each element ends up in one of three ways: as its own HTML block, as a picture, or left out.
// Items that hide when exporting are passed over first.
QString WebPageWriter::elementsHtml(const WebExportFolder &folder, const QString &pageBase, int page, PageRun &run,
                                    const Progress &progress)
{
    const int render = m_settings.renderGraphically();
    QVariantMap options{{QStringLiteral("graphicFallback"), m_settings.graphicFallback()},
                        {DisplayItemHtmlRepVeryBasic, m_settings.veryBasicHtml()},
                        {HtmlSavePathKey, folder.path()},
                        {HtmlImageFormatKey, m_settings.graphicsFormat()},
                        {HtmlVerticalOffsetKey, VerticalOffset}};
    QString html;
    const QList<DisplayItem *> items = m_layout.displayItemsOnPage(page);
    for (int position = 0; position < items.size(); ++position) {
        if (!progress.keepGoing()) {
            run.cancelled = true;
            break;
        }
        DisplayItem &item = *items.at(position);
        if (item.hideWhenExporting())
            continue;
        // The position counts skipped items too, so numbers may have gaps but do not repeat within
        // a page. The underscore after the page base is what existingPictures looks for.
        const QString name = pageBase + QLatin1Char('_') + QString::number(position);
        if (render == WebExportSettings::ElementsAsHtml && item.representableAsHtml()) {
            // A copy for each item, because htmlRepresentation hands back its created and failed
            // files in the same map; sharing it would carry one item's lists over to the next.
            QVariantMap itemOptions = options;
            itemOptions.insert(HtmlImageLinkPathAndPrefixKey, folder.imagesFolderName() + QLatin1Char('/') + name);
            const QString block = item.htmlRepresentation(itemOptions);
            // Kinds without a block of their own answer only their style
            // declarations; those are drawn as pictures instead.
            if (block.startsWith(QLatin1Char('<'))) {
                html += block;
                m_createdFiles += itemOptions.value(HtmlCreatedFilesKey).toStringList();
                m_failures += itemOptions.value(HtmlFailedFilesKey).toStringList();
                continue;
            }
        } else if (render == WebExportSettings::ElementsAsHtml && !m_settings.graphicFallback()) {
            // This drops just the kinds that are not representable as HTML. One that is, but gave
            // no block, took the branch above and goes on to elementPicture even with the fallback
            // off.
            continue;
        }
        html += elementPicture(folder, item, name, run);
    }
    return html;
}

// Returns nothing when there is no image or it could not be written, so the page has no tag for a
// file that is not there.
QString WebPageWriter::elementPicture(const WebExportFolder &folder, DisplayItem &item, const QString &name,
                                      PageRun &run)
{
    const QImage picture = scaledPicture(item, run.factor);
    if (picture.isNull())
        return {};
    const auto format = WebPictureWriter::Format(m_settings.graphicsFormat());
    const QString relative = folder.imagesFolderName() + QLatin1Char('/') + name + QLatin1Char('.')
        + WebPictureWriter::extension(format);
    if (!writePicture(folder, picture, relative, run))
        return {};
    // The picture covers the cached layer, not just the visible bounds, so its corner is worked
    // out from both. The corner is scaled like the picture, while VerticalOffset is added
    // afterwards and stays unscaled.
    const QPointF origin =
        QPointF(CacheLayerBox::origin(item.geometry().visBounds(), item.drawingCache().layerSize())) * run.factor;
    return fragment("HtmlDocumentDisplayItemAbsImageTag",
                    {htmlLinkAttribute(relative), origin.x(), origin.y() + VerticalOffset});
}

// Encodes the picture, then either writes it under its final name or writes a temporary file and
// lets the shrinker make the final one. False means the reason or the path is already in
// m_failures, so callers just leave out the link.
bool WebPageWriter::writePicture(const WebExportFolder &folder, const QImage &picture, const QString &relativePath,
                                 PageRun &run)
{
    const auto format = WebPictureWriter::Format(m_settings.graphicsFormat());
    QString error;
    // Without a shrinking tool the picture stays as written here.
    const std::optional<QByteArray> data = WebPictureWriter::encoded(
        picture, format, &error,
        run.shrinker ? WebPictureWriter::PngCompression::Standard : WebPictureWriter::PngCompression::Highest);
    if (!data) {
        qCWarning(exchangeLog, "WebExportController::createExportFilesWithIndex: failed to write image %s: %s",
                  qPrintable(folder.absolutePath(relativePath)), qPrintable(error));
        m_failures << folder.absolutePath(relativePath);
        return false;
    }
    if (!run.shrinker || format != WebPictureWriter::Format::Png) {
        // writeFile returns nothing, so success is read from whether the list of failures grew.
        const qsizetype failuresBefore = m_failures.size();
        writeFile(folder, relativePath, *data);
        return m_failures.size() == failuresBefore;
    }
    // Takes the last part of the path, so "images/index_202403_4.png" is first written as
    // "images/tmp_index_202403_4.png", in the same folder.
    const QString unshrunk = folder.imagesFolderName() + QStringLiteral("/tmp_") + relativePath.section(QLatin1Char('/'), -1);
    if (const std::optional<QString> failed = folder.write(unshrunk, *data)) {
        m_failures << *failed;
        return false;
    }
    run.shrinker->shrink(folder.absolutePath(unshrunk), folder.absolutePath(relativePath));
    // Listed once the work is handed over; the final file may not exist until write has waited for
    // the shrinker.
    m_createdFiles << relativePath;
    return true;
}

// Writes the pictures the page needs, works out its dates and leaves the markup to WebMonthTable.
// Of the layout's elements just one picture note is used, above the table.
QString WebPageWriter::tableHtml(const WebExportFolder &folder, const QString &pageBase, int page, PageRun &run,
                                 const Progress &progress)
{
    const QList<DisplayItem *> items = m_layout.displayItemsOnPage(page);
    Note *topPicture = nullptr;
    // Finds the visible picture note with the smallest y. The strict comparison keeps the earlier
    // one when two are level.
    for (DisplayItem *item : items) {
        auto *note = dynamic_cast<Note *>(item);
        if (note && !note->hideWhenExporting() && note->noteType() == PictureNoteType
            && (!topPicture || note->geometry().visBounds().y() < topPicture->geometry().visBounds().y()))
            topPicture = note;
    }
    QString pictureLink;
    if (topPicture) {
        const QImage picture = scaledPicture(*topPicture, run.factor);
        const auto format = WebPictureWriter::Format(m_settings.graphicsFormat());
        const QString relative = folder.imagesFolderName() + QLatin1Char('/') + pageBase + QStringLiteral("_0.")
            + WebPictureWriter::extension(format);
        if (!picture.isNull() && writePicture(folder, picture, relative, run))
            pictureLink = relative;
    }
    const CalendarDate first = m_layout.dateOfIntervalWithPageNumber(page);
    CalendarDate last = first;
    // From the first of March, a month on and a day back gives the 31st, whatever the month's
    // length. A week is the first day plus 6, and another interval shows a single day.
    if (m_layout.layoutInterval() == MonthlyInterval)
        last = first.dateByAddingMonths(1).dateBySubtractingOneDay();
    else if (m_layout.layoutInterval() == WeeklyInterval)
        last = first.dateByAddingDays(6);
    // Each picture once per page, however many days its event shows on.
    QHash<const CalendarImage *, QString> eventPictures;
    // WebMonthTable calls this while its html runs, so the references to locals held here are
    // still valid. Calling it has an effect: the first call for an image writes its file.
    const auto eventPicture = [&](const Event &event) -> QString {
        // dynamic_cast of a null pointer gives null, so an event without an image and one with
        // another kind of image both end here.
        auto *image = dynamic_cast<CalendarImage *>(event.image());
        if (!image)
            return {};
        // An empty link is remembered as well, so a picture that failed is not tried again for
        // each day of its event.
        if (const auto written = eventPictures.constFind(image); written != eventPictures.constEnd())
            return *written;
        const QImage shown = CalendarImagePainter(*image).imageAsShown(event.imageDrawSize());
        const auto format = WebPictureWriter::Format(m_settings.graphicsFormat());
        // The number is the count of images met before on this page, giving 0, 1, 2 and so on. It
        // is unique because each image is inserted once, after its name is made.
        const QString relative = folder.imagesFolderName() + QLatin1Char('/') + pageBase
            + QStringLiteral("_event_%1.").arg(eventPictures.size()) + WebPictureWriter::extension(format);
        const QString link = !shown.isNull() && writePicture(folder, shown, relative, run) ? relative : QString();
        eventPictures.insert(image, link);
        return link;
    };
    WebMonthTable table(*m_layout.calendar(), m_settings.veryBasicHtml(), eventPicture);
    return table.html(first, last, pictureLink, progress.keepGoing, run.cancelled);
}

// Runs after the page loop, since run.links and run.script are complete just then.
void WebPageWriter::writeIndex(const WebExportFolder &folder, const PageRun &run)
{
    const bool redirect = m_settings.createWebRedirect() && m_layout.layoutInterval() == MonthlyInterval;
    // The script opens with the common part set in write, then come the month parts, the default
    // for the first page and the closing part. Without the redirect the whole script is left out.
    const QString script = redirect ? run.script + run.defaultPart + fragment("HtmlDocumentJavaScriptCommonClose") : QString();
    const QString floating = fragment("HtmlDocumentFloatingFooter");
    // The text footer goes above the custom link, and its line break is left out with it when
    // there is none.
    const QString footer = run.footer.isEmpty() ? run.customLink + QStringLiteral("<br>\n") + floating
                                                : run.footer + QStringLiteral("<br>\n") + run.customLink
            + QStringLiteral("<br>\n") + floating;
    const QString html =
        fragment("HtmlDocumentHeader", {htmlEscaped(m_documentName), fragment("HtmlDocumentCSS"), QStringLiteral("#FFFFFF")})
        + script + QStringLiteral("<br>\n") + run.links + QStringLiteral("<br>\n") + footer;
    writeFile(folder, folder.indexName(), html.toUtf8());
    // The navigation of the pages points into the pictures' folder, so one copy of each arrow
    // serves them all.
    for (const QString &picture : NavigationPictures) {
        QFile resource(QStringLiteral(":/images/") + picture);
        if (resource.open(QIODevice::ReadOnly))
            writeFile(folder, folder.imagesFolderName() + QLatin1Char('/') + picture, resource.readAll());
    }
}

// Puts the file in one of two lists: its relative path in m_createdFiles, or the reason in
// m_failures. writePicture depends on a failure adding an entry there.
void WebPageWriter::writeFile(const WebExportFolder &folder, const QString &relativePath, const QByteArray &data)
{
    if (const std::optional<QString> failed = folder.write(relativePath, data)) {
        qCWarning(exchangeLog, "WebExportController::createExportFilesWithIndex: failed to wite the html file: %s",
                  qPrintable(*failed));
        m_failures << *failed;
        return;
    }
    m_createdFiles << relativePath;
}

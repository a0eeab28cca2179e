/*
 * Reads the web export's command line and later turns it into export settings. parse fills the
 * struct through option handlers and then checks the combinations, while settings runs once the
 * pages are known, because only then can a page range be held against the layout. Both return
 * either their result or a message. In between, page numbers stay as typed, counted from 1, and
 * choices among words are kept as indexes.
 */
#include "ExportWebArguments.h"

#include "ExchangeToolOptions.h"

#include <QRegularExpression>

namespace {

// The option's value among `names`, as its index.
ToolOptions::Take choice(const QString &option, const QStringList &names, int &target)
{
    // The option name and the word list are copied because the handler runs after this function
    // has returned. The target is a reference and must outlive the parse.
    return [option, names, &target](const QStringList &values) -> std::optional<QString> {
        const qsizetype index = names.indexOf(values.first());
        if (index < 0)
            return refusedValue(option, values.first(), names.join(u'|'));
        // The position in the list is the value stored, so reordering a caller's names changes
        // what settings passes on.
        target = int(index);
        return std::nullopt;
    };
}

// Accepts the value unchecked, whatever it holds.
ToolOptions::Take text(QString &target)
{
    return [&target](const QStringList &values) {
        target = values.first();
        return std::optional<QString>();
    };
}

} // namespace

QString ExportWebArguments::usage()
{
    return QStringLiteral(
        "usage: export_web (--document PACKAGE | --events FILE --from YYYY-MM --months N [--template FILE])\n"
        "                  --out DIR/index.html\n"
        "                  [--range current|all|N-M] [--render html|pictures|table] [--format png|gif|jpeg]\n"
        "                  [--optimize 0-3] [--footer TEXT] [--link-title TEXT] [--link-url URL]\n"
        "                  [--link-type web|mail] [--very-basic] [--no-fallback] [--no-redirect] [--no-shrink]\n"
        "                  [--force]\n"
        "Exports the pages of the current layout of a saved document, or of a new calendar over the months\n"
        "with a month grid filling each page (or the pages of the template FILE) and the events of FILE (the\n"
        "page renderer's events file), as\n"
        "web pages with the index at the path given, as the program's web export does. N-M are page numbers\n"
        "counted from 1. --force replaces the files of an earlier export without asking; --no-shrink leaves\n"
        "the pictures as written. Prints every file written, relative to the folder, one a line. Exit status\n"
        "0 when done, 1 when cancelled or failed, 2 for bad arguments (nothing written).");
}

std::variant<ExportWebArguments, QString> ExportWebArguments::parse(const QStringList &arguments)
{
    // Every handler below writes into this object by reference, so it has to be declared before
    // the options and stay put while they are parsed.
    ExportWebArguments parsed;
    ToolOptions options;
    ExchangeToolOptions::addDocument(options, parsed.documentPackage);
    ExchangeToolOptions::addMonths(options, parsed.firstMonth, parsed.months);
    options.add(QStringLiteral("--events"), 1, text(parsed.eventsFile));
    options.add(QStringLiteral("--template"), 1, text(parsed.templateFile));
    options.add(QStringLiteral("--out"), 1, text(parsed.outFile));
    options.add(QStringLiteral("--range"), 1, [&parsed](const QStringList &values) -> std::optional<QString> {
        const QString &value = values.first();
        if (value == QLatin1String("current")) {
            parsed.rangeStyle = WebExportSettings::CurrentPage;
            return std::nullopt;
        }
        if (value == QLatin1String("all")) {
            parsed.rangeStyle = WebExportSettings::AllPages;
            return std::nullopt;
        }
        // Five digits at most keep both numbers well within an int, so toInt can't overflow. The
        // anchors refuse open forms such as "3-".
        static const QRegularExpression span(QStringLiteral("^([0-9]{1,5})-([0-9]{1,5})$"));
        const QRegularExpressionMatch match = span.match(value);
        // 0-3 fails on the first number and 5-2 on the order, while 3-3 passes as a single page.
        // Whether the last page exists is left to settings.
        if (!match.hasMatch() || match.captured(1).toInt() < 1 || match.captured(1).toInt() > match.captured(2).toInt())
            return refusedValue(QStringLiteral("--range"), value, QStringLiteral("current, all or N-M with 1 <= N <= M"));
        // Style and bounds are set together once the value has passed, so a refused range changes
        // none of them.
        parsed.rangeStyle = WebExportSettings::PageRange;
        parsed.rangeFirst = match.captured(1).toInt();
        parsed.rangeLast = match.captured(2).toInt();
        return std::nullopt;
    });
    // html is stored as 0, pictures as 1 and table as 2.
    options.add(QStringLiteral("--render"), 1,
                choice(QStringLiteral("--render"), {QStringLiteral("html"), QStringLiteral("pictures"), QStringLiteral("table")},
                       parsed.render));
    // png is stored as 0, gif as 1 and jpeg as 2.
    options.add(QStringLiteral("--format"), 1,
                choice(QStringLiteral("--format"), {QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("jpeg")},
                       parsed.format));
    options.add(QStringLiteral("--optimize"), 1, [&parsed](const QStringList &values) -> std::optional<QString> {
        // Both ends count, so 0 and 3 are accepted and 4 is refused.
        const std::optional<int> optimize = readInteger(values.first(), 0, 3);
        if (!optimize)
            return refusedValue(QStringLiteral("--optimize"), values.first(), QStringLiteral("0, 1, 2 or 3"));
        parsed.optimize = *optimize;
        return std::nullopt;
    });
    options.add(QStringLiteral("--footer"), 1, text(parsed.footer));
    options.add(QStringLiteral("--link-title"), 1, text(parsed.linkTitle));
    options.add(QStringLiteral("--link-url"), 1, text(parsed.linkUrl));
    // web is stored as 0 and mail as 1.
    options.add(QStringLiteral("--link-type"), 1,
                choice(QStringLiteral("--link-type"), {QStringLiteral("web"), QStringLiteral("mail")}, parsed.linkType));
    options.addFlag(QStringLiteral("--very-basic"), parsed.veryBasic);
    // The no- flags are kept in the sense they are typed; settings turns two of them round.
    options.addFlag(QStringLiteral("--no-fallback"), parsed.noFallback);
    options.addFlag(QStringLiteral("--no-redirect"), parsed.noRedirect);
    options.addFlag(QStringLiteral("--no-shrink"), parsed.noShrink);
    options.addFlag(QStringLiteral("--force"), parsed.force);
    if (std::optional<QString> fault = options.parse(arguments))
        return *fault;
    // Comes after the parse, as it compares values that separate handlers have stored.
    if (std::optional<QString> fault = ExchangeToolOptions::checkDocumentOrEvents(
            parsed.documentPackage, parsed.eventsFile, parsed.firstMonth, parsed.months))
        return *fault;
    // The check above has left exactly one source, so an empty events file here means that a
    // document was given, which brings its own pages.
    if (!parsed.templateFile.isEmpty() && parsed.eventsFile.isEmpty())
        return QStringLiteral("--template goes with --events");
    if (parsed.outFile.isEmpty())
        return QStringLiteral("--out DIR/index.html is missing");
    return parsed;
}

// Builds the settings for the given pages. It leaves out noShrink, force and the output path,
// which don't belong to WebExportSettings here.
std::variant<WebExportSettings, QString> ExportWebArguments::settings(const WebExportPages &pages) const
{
    // Only the last page needs testing, since parse has made sure that the first is at least 1 and
    // not beyond it. With 3 pages, 2-3 passes and 2-4 is refused.
    if (rangeStyle == WebExportSettings::PageRange && rangeLast > pages.count)
        return QStringLiteral("--range %1-%2: the layout has %3 pages").arg(rangeFirst).arg(rangeLast).arg(pages.count);
    WebExportSettings settings(pages);
    settings.setExportRangeStyle(rangeStyle);
    // For the other styles the typed bounds hold nothing, so the settings keep the range they were
    // built with.
    if (rangeStyle == WebExportSettings::PageRange) {
        // The settings count pages from 0: a typed 2-4 becomes start 1 and end 3.
        settings.setExportRangeEnd(rangeLast - 1);
        settings.setExportRangeStart(rangeFirst - 1);
    }
    // The index that choice stored goes in as it is, so the word lists in parse must keep the
    // numbering the settings use.
    settings.setRenderGraphically(render);
    settings.setGraphicsFormat(format);
    settings.setOptimizeForDisplay(optimize);
    settings.setFooterText(footer);
    settings.setCustomLinkTitle(linkTitle);
    settings.setCustomLinkUrl(linkUrl);
    settings.setCustomLinkType(linkType);
    settings.setVeryBasicHtml(veryBasic);
    // The options switch these two off, while the settings say whether they are on, hence the
    // negation.
    settings.setGraphicFallback(!noFallback);
    settings.setCreateWebRedirect(!noRedirect);
    // Runs after the setters, so that it works on the values from the command line, the link type
    // among them.
    settings.applyMailRule();
    return settings;
}

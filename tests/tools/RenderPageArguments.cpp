#include "RenderPageArguments.h"

#include "ToolOptions.h"

#include <QRegularExpression>

namespace {

std::optional<QSizeF> readSize(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSizeF size(match.captured(1).toDouble(), match.captured(2).toDouble());
    if (size.width() < RenderPageArguments::SmallestSide || size.height() < RenderPageArguments::SmallestSide
        || size.width() > RenderPageArguments::LargestSide || size.height() > RenderPageArguments::LargestSide)
        return std::nullopt;
    return size;
}

} // namespace

QString RenderPageArguments::usage()
{
    return QStringLiteral(
        "usage: render_page --events FILE --from YYYY-MM --months N [--week-start 0-6] [--size WxH]\n"
        "                   [--png DIR] [--pdf FILE] [--dump]\n"
        "Draws a month grid filling each monthly page, with the events of FILE (tab-separated lines:\n"
        "start YYYYMMDD or YYYYMMDDHHMM, end of the same form or empty, title, optional RRULE), as\n"
        "DIR/page-01.png ... at 100 % and/or one PDF page a month (pages of WxH points, 792x612 unless\n"
        "given, at least 50x50). --dump prints each page's week rows and, for each day showing events,\n"
        "the titles drawn whole in drawing order and +N for the N events that did not fit.");
}

std::variant<RenderPageArguments, QString> RenderPageArguments::parse(const QStringList &arguments)
{
    RenderPageArguments parsed;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &name = arguments.at(index);
        if (name == QLatin1String("--dump")) {
            parsed.dump = true;
            continue;
        }
        static const QStringList valued{QStringLiteral("--events"),     QStringLiteral("--from"),
                                        QStringLiteral("--months"),     QStringLiteral("--week-start"),
                                        QStringLiteral("--size"),       QStringLiteral("--png"),
                                        QStringLiteral("--pdf")};
        if (!valued.contains(name))
            return QStringLiteral("unknown argument \"%1\"").arg(name);
        if (index + 1 == arguments.size())
            return QStringLiteral("%1 needs a value").arg(name);
        const QString value = arguments.at(++index);
        const auto refused = [&](const char *expected) {
            return QStringLiteral("%1 \"%2\" is not %3").arg(name, value, QLatin1String(expected));
        };
        if (name == QLatin1String("--events")) {
            parsed.eventsFile = value;
        } else if (name == QLatin1String("--from")) {
            parsed.firstMonth = readMonth(value);
            if (parsed.firstMonth.isNull())
                return refused("a month (YYYY-MM)");
        } else if (name == QLatin1String("--months")) {
            const std::optional<int> months = readInteger(value, 1, MostMonths);
            if (!months)
                return refused("a number of months from 1 to 120");
            parsed.months = *months;
        } else if (name == QLatin1String("--week-start")) {
            parsed.weekStart = readInteger(value, 0, 6);
            if (!parsed.weekStart)
                return refused("a day of the week from 0 (Sunday) to 6");
        } else if (name == QLatin1String("--size")) {
            const std::optional<QSizeF> size = readSize(value);
            if (!size)
                return refused("a page size WxH in points, from 50x50 to 14400x14400");
            parsed.pageSize = *size;
        } else if (name == QLatin1String("--png")) {
            parsed.pngFolder = value;
        } else {
            parsed.pdfFile = value;
        }
    }
    if (parsed.eventsFile.isEmpty())
        return QStringLiteral("--events FILE is missing");
    if (parsed.firstMonth.isNull())
        return QStringLiteral("--from YYYY-MM is missing");
    if (parsed.months == 0)
        return QStringLiteral("--months N is missing");
    if (parsed.pngFolder.isEmpty() && parsed.pdfFile.isEmpty() && !parsed.dump)
        return QStringLiteral("nothing to write: give --png DIR, --pdf FILE or --dump");
    return parsed;
}

/*
 * Reads the page renderer's command line into a RenderPageArguments, or into a message about the
 * first fault found. parse() goes over the arguments once, checking at once the values that stand
 * alone and keeping --from and the page count as text. After the loop, when the grid is known
 * whatever the order of the options, it reads those two and checks how the options fit together.
 * The table GridNames supplies each grid's word, noun and page limit to both parts.
 */
#include "RenderPageArguments.h"

#include "ToolOptions.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace {

// A month (YYYY-MM) read as its first day, or a day (YYYY-MM-DD).
CalendarDate readDate(const QString &text, bool withDay)
{
    static const QRegularExpression monthForm(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    static const QRegularExpression dayForm(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    // The form has to fit the grid exactly: 2024-05-01 is no month and 2024-05 is no day. A
    // mismatch gives a null date, which parse() tests for.
    const QRegularExpressionMatch match = (withDay ? dayForm : monthForm).match(text);
    if (!match.hasMatch())
        return {};
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = withDay ? match.captured(3).toInt() : 1;
    // The month is checked before a date is built from it to find the month's last day, so the
    // order of these tests matters. 2023-02-29 is refused because that month ends on the 28th,
    // while 2024-02-29 passes. Year 0000 fits the pattern but is refused here.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > CalendarDate(year, month, 1).lastDayOfMonth().dayOfMonth())
        return {};
    return CalendarDate(year, month, day);
}

std::optional<QSizeF> readSize(const QString &text)
{
    // Plain decimal numbers joined by a small x, as in 612.5x792; signs, exponents and spaces do
    // not match.
    static const QRegularExpression form(QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSizeF size(match.captured(1).toDouble(), match.captured(2).toDouble());
    // Both limits are inclusive and hold for each side: 50x50 is accepted, 49.9x100 is not.
    if (size.width() < RenderPageArguments::SmallestSide || size.height() < RenderPageArguments::SmallestSide
        || size.width() > RenderPageArguments::LargestSide || size.height() > RenderPageArguments::LargestSide)
        return std::nullopt;
    return size;
}

// One row for each grid, so that the word on the command line, the noun in messages and the limit
// on pages stay together.
struct GridName
{
    const char *name;
    GridPages::Kind kind;
    // What a page shows, and how many at most.
    const char *page;
    int most;
};

// The month row has to stay first, since gridName() falls back on it.
constexpr GridName GridNames[] = {
    {"month", GridPages::Kind::Month, "months", RenderPageArguments::MostMonths},
    {"week", GridPages::Kind::Week, "weeks", RenderPageArguments::MostWeeks},
    {"day", GridPages::Kind::Day, "days", RenderPageArguments::MostDays},
};

// The reverse of the lookup by word in parse(). A kind without a row gets the first one, so the
// reference returned is always valid.
const GridName &gridName(GridPages::Kind kind)
{
    for (const GridName &grid : GridNames)
        if (grid.kind == kind)
            return grid;
    return GridNames[0];
}

} // namespace

QString RenderPageArguments::usage()
{
    return QStringLiteral(
        "usage: render_page --events FILE [--grid month|week|day] --from DATE --pages N [--week-start 0-6]\n"
        "                   [--size WxH] [--png DIR] [--pdf FILE] [--save PACKAGE] [--dump]\n"
        "Draws a grid filling each page, with the events of FILE (tab-separated lines: start YYYYMMDD or\n"
        "YYYYMMDDHHMM, end of the same form or empty, title, optional RRULE): a month grid on each monthly\n"
        "page from the month DATE (YYYY-MM; --months N is --pages N), or a week or day grid on each weekly or\n"
        "daily page from the day DATE (YYYY-MM-DD), the first day shown (a week grid's weeks start on its\n"
        "day unless --week-start names that same day). Pages go to DIR/page-01.png ... at 100 % and/or one\n"
        "PDF page each (pages of WxH points, 792x612 unless given, at least 50x50). --dump prints each\n"
        "page's first month or day, its rows of dates and, for each day showing events, the titles drawn in\n"
        "drawing order, +N for the N events that did not show and, for a day whose events did not all fit,\n"
        "its sign: [badge], [count] or [mark] over the day, or [cut title] where its last title, cut short\n"
        "with an ellipsis, is the only one not whole. --save writes the document as a package the program\n"
        "opens, showing its first page.");
}

std::variant<RenderPageArguments, QString> RenderPageArguments::parse(const QStringList &arguments)
{
    RenderPageArguments parsed;
    QString from;
    // As given, each read once the grid is known.
    QString pages;
    // Remembers which of --months and --pages was given last, for the messages and for refusing
    // --months with other grids.
    QString pagesName;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &name = arguments.at(index);
        // The one option without a value, so it is dealt with before the code that takes the next
        // argument.
        if (name == QLatin1String("--dump")) {
            parsed.dump = true;
            continue;
        }
        // Each name here needs a branch below; one without would fall into the last else and be
        // stored as the PDF file.
        static const QStringList valued{QStringLiteral("--events"), QStringLiteral("--grid"),
                                        QStringLiteral("--from"),   QStringLiteral("--months"),
                                        QStringLiteral("--pages"),  QStringLiteral("--week-start"),
                                        QStringLiteral("--size"),   QStringLiteral("--png"),
                                        QStringLiteral("--pdf"),    QStringLiteral("--save")};
        if (!valued.contains(name))
            return QStringLiteral("unknown argument \"%1\"").arg(name);
        // Keeps the step to the next argument within the list when an option comes last.
        if (index + 1 == arguments.size())
            return QStringLiteral("%1 needs a value").arg(name);
        // Moves past the value, so the loop goes on with the next option. The value is taken
        // whatever it looks like, and an option given twice keeps its last value.
        const QString value = arguments.at(++index);
        // Captures this round's name and value by reference, so it can be used only within the
        // round.
        const auto refused = [&](const char *expected) {
            return QStringLiteral("%1 \"%2\" is not %3").arg(name, value, QLatin1String(expected));
        };
        if (name == QLatin1String("--events")) {
            parsed.eventsFile = value;
        } else if (name == QLatin1String("--grid")) {
            const auto found = std::find_if(std::begin(GridNames), std::end(GridNames),
                                            [&](const GridName &grid) { return value == QLatin1String(grid.name); });
            if (found == std::end(GridNames))
                return refused("month, week or day");
            parsed.grid = found->kind;
        } else if (name == QLatin1String("--from")) {
            from = value;
        } else if (name == QLatin1String("--months") || name == QLatin1String("--pages")) {
            pagesName = name;
            pages = value;
        } else if (name == QLatin1String("--week-start")) {
            // The result is optional, so 0 (Sunday) stays distinct from no value; the test below
            // asks whether there is one, not whether it is zero.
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
        } else if (name == QLatin1String("--save")) {
            parsed.savePackage = value;
        } else {
            // Only --pdf is left, as the other names in `valued` have branches above.
            parsed.pdfFile = value;
        }
    }
    // Looked up after the loop because --grid may come after --pages or --from.
    const GridName &grid = gridName(parsed.grid);
    const bool month = parsed.grid == GridPages::Kind::Month;
    if (parsed.eventsFile.isEmpty())
        return QStringLiteral("--events FILE is missing");
    if (from.isEmpty())
        return month ? QStringLiteral("--from YYYY-MM is missing") : QStringLiteral("--from YYYY-MM-DD is missing");
    // A month grid reads a month as its first day; the other grids need the full day.
    parsed.first = readDate(from, !month);
    if (parsed.first.isNull())
        return QStringLiteral("--from \"%1\" is not %2")
            .arg(from, month ? QLatin1String("a month (YYYY-MM)") : QLatin1String("a day (YYYY-MM-DD)"));
    if (pages.isEmpty())
        return QStringLiteral("--pages N is missing");
    if (pagesName == QLatin1String("--months") && !month)
        return QStringLiteral("--months is for month grids; give --pages N");
    // The limit depends on the grid: 600 is too many for weeks, which stop at 522, but fine for
    // days, which go up to 3653.
    const std::optional<int> count = readInteger(pages, 1, grid.most);
    if (!count)
        return QStringLiteral("%1 \"%2\" is not a number of %3 from 1 to %4")
            .arg(pagesName, pages, QLatin1String(grid.page))
            .arg(grid.most);
    parsed.pages = *count;
    // A week grid begins on the day of --from, so a week start can only confirm it. 2024-01-03 is
    // a Wednesday, day 3: --week-start 3 passes and 1 is refused. Month and day grids skip this
    // test.
    if (parsed.grid == GridPages::Kind::Week && parsed.weekStart && *parsed.weekStart != parsed.first.dayOfWeek())
        return QStringLiteral("--week-start %1 starts the weeks on another day than --from %2 (day %3 of the week)")
            .arg(*parsed.weekStart)
            .arg(from)
            .arg(parsed.first.dayOfWeek());
    // The outputs can be combined freely, but at least one is needed.
    if (parsed.pngFolder.isEmpty() && parsed.pdfFile.isEmpty() && parsed.savePackage.isEmpty() && !parsed.dump)
        return QStringLiteral("nothing to write: give --png DIR, --pdf FILE, --save PACKAGE or --dump");
    return parsed;
}

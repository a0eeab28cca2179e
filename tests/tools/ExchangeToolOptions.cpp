/*
 * Registers the command-line options that several tools share, and checks how they combine. The
 * add functions only store handlers, which write into the caller's variables when
 * ToolOptions::parse runs, so those variables must live until then. A handler answers with an
 * empty optional to accept a value or with a message to refuse it. The check functions work on the
 * variables afterwards, where an empty text, a null month or zero months means that the option was
 * not given.
 */
#include "ExchangeToolOptions.h"

#include <QLocale>

namespace ExchangeToolOptions {

void addDocument(ToolOptions &options, QString &package)
{
    options.add(QStringLiteral("--document"), 1, [&package](const QStringList &values) {
        package = values.first();
        return std::optional<QString>();
    });
}

void addMonths(ToolOptions &options, CalendarDate &firstMonth, int &months)
{
    options.add(QStringLiteral("--from"), 1, [&firstMonth](const QStringList &values) -> std::optional<QString> {
        // Stored before the test, so a refused month replaces an earlier one with null.
        firstMonth = readMonth(values.first());
        if (firstMonth.isNull())
            return refusedValue(QStringLiteral("--from"), values.first(), QStringLiteral("a month (YYYY-MM)"));
        return std::nullopt;
    });
    options.add(QStringLiteral("--months"), 1, [&months](const QStringList &values) -> std::optional<QString> {
        // The lower bound of 1 keeps 0 free to mean "not given", which checkDocumentChoice relies
        // on.
        const std::optional<int> count = readInteger(values.first(), 1, MostMonths);
        if (!count)
            return refusedValue(QStringLiteral("--months"), values.first(),
                                QStringLiteral("a number of months from 1 to %1").arg(MostMonths));
        months = *count;
        return std::nullopt;
    });
}

void addFormat(ToolOptions &options, bool &tabSeparated)
{
    options.add(QStringLiteral("--format"), 1, [&tabSeparated](const QStringList &values) -> std::optional<QString> {
        if (values.first() != QLatin1String("tab") && values.first() != QLatin1String("csv"))
            return refusedValue(QStringLiteral("--format"), values.first(), QStringLiteral("tab or csv"));
        // Only the two accepted words get this far, so anything but tab means csv.
        tabSeparated = values.first() == QLatin1String("tab");
        return std::nullopt;
    });
}

void addLocale(ToolOptions &options, QString &locale)
{
    options.add(QStringLiteral("--locale"), 1, [&locale](const QStringList &values) -> std::optional<QString> {
        const QString &name = values.first();
        // An unknown name gives the C locale.
        if (name != QLatin1String("C") && QLocale(name).language() == QLocale::C)
            return refusedValue(QStringLiteral("--locale"), name, QStringLiteral("a locale such as de_DE"));
        locale = name;
        return std::nullopt;
    });
}

std::optional<QString> checkDocumentChoice(const QString &package, const CalendarDate &firstMonth, int months)
{
    // Each side is true when its option is missing, so they differ when just one was given: --from
    // 2024-03 alone makes it false != true, a fault.
    if (firstMonth.isNull() != (months == 0))
        return QStringLiteral("--from YYYY-MM and --months N come together");
    // Testing the months is enough, as the check above has tied the first month to them.
    if (!package.isEmpty() && months > 0)
        return QStringLiteral("--document PACKAGE and --from/--months exclude each other");
    return std::nullopt;
}

std::optional<QString> checkDocumentOrEvents(const QString &package, const QString &eventsFile,
                                             const CalendarDate &firstMonth, int months)
{
    if (std::optional<QString> fault = checkDocumentChoice(package, firstMonth, months))
        return fault;
    // Equal emptiness means both or neither were given. Past this line exactly one of the two is
    // set.
    if (package.isEmpty() == eventsFile.isEmpty())
        return QStringLiteral("give either --document PACKAGE or --events FILE with --from and --months");
    // A document with months was refused above, so only an events file can still lack them.
    if (!eventsFile.isEmpty() && months == 0)
        return QStringLiteral("--events FILE needs --from YYYY-MM and --months N");
    return std::nullopt;
}

} // namespace ExchangeToolOptions

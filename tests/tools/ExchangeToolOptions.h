#pragma once

#include "ToolOptions.h"

// The options the event export and import tools share.
namespace ExchangeToolOptions {

constexpr int MostMonths = 120;

// --document PACKAGE
void addDocument(ToolOptions &options, QString &package);
// --from YYYY-MM and --months N
void addMonths(ToolOptions &options, CalendarDate &firstMonth, int &months);
// --format tab|csv
void addFormat(ToolOptions &options, bool &tabSeparated);
// --locale NAME, a locale Qt knows ("de_DE", "C")
void addLocale(ToolOptions &options, QString &locale);
// A fault when --from and --months do not come together, or come with --document.
std::optional<QString> checkDocumentChoice(const QString &package, const CalendarDate &firstMonth, int months);

// The same, and a fault unless exactly one of --document PACKAGE and
// --events FILE (with the months) is given.
std::optional<QString> checkDocumentOrEvents(const QString &package, const QString &eventsFile,
                                             const CalendarDate &firstMonth, int months);
} // namespace ExchangeToolOptions

#pragma once

#include "GridPages.h"

#include "platform/values/CalendarDate.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// What the page renderer is asked to do:
//   render_page --events FILE [--grid month|week|day] --from DATE --pages N
//               [--week-start 0-6] [--size WxH] [--png DIR] [--pdf FILE] [--save PACKAGE]
//               [--dump]
// where DATE is a month (YYYY-MM) for month grids and the first day shown
// (YYYY-MM-DD) for week and day grids; --months N is --pages N of month grids.
struct RenderPageArguments
{
    static constexpr int MostMonths = 120;
    // Ten years of weeks or days.
    static constexpr int MostWeeks = 522;
    static constexpr int MostDays = 3653;
    static constexpr qreal SmallestSide = 50;
    // 200 inches, the most a PDF page holds.
    static constexpr qreal LargestSide = 14400;

    QString eventsFile;
    GridPages::Kind grid = GridPages::Kind::Month;
    // The first day of the first month, or the first day shown.
    CalendarDate first;
    int pages = 0;
    // 0 = Sunday ... 6; the grid's own start day when not given (the first
    // day's for a week grid).
    std::optional<int> weekStart;
    // In points.
    QSizeF pageSize{792, 612};
    // Empty when not asked for.
    QString pngFolder;
    QString pdfFile;
    // The document itself, saved as a package the program opens.
    QString savePackage;
    bool dump = false;

    GridPages::Setup pagesSetup() const { return {first, pages, pageSize, weekStart, grid}; }

    // The arguments after the program's name; the first fault as a message
    // naming the argument.
    static std::variant<RenderPageArguments, QString> parse(const QStringList &arguments);
    static QString usage();
};

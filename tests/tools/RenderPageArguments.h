#pragma once

#include "platform/values/CalendarDate.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// What the page renderer is asked to do:
//   render_page --events FILE --from YYYY-MM --months N [--week-start 0-6]
//               [--size WxH] [--png DIR] [--pdf FILE] [--dump]
struct RenderPageArguments
{
    static constexpr int MostMonths = 120;
    static constexpr qreal SmallestSide = 50;
    // 200 inches, the most a PDF page holds.
    static constexpr qreal LargestSide = 14400;

    QString eventsFile;
    // The first day of the first month.
    CalendarDate firstMonth;
    int months = 0;
    // 0 = Sunday ... 6; the grid's own start day when not given.
    std::optional<int> weekStart;
    // In points.
    QSizeF pageSize{792, 612};
    // Empty when not asked for.
    QString pngFolder;
    QString pdfFile;
    bool dump = false;

    // The arguments after the program's name; the first fault as a message
    // naming the argument.
    static std::variant<RenderPageArguments, QString> parse(const QStringList &arguments);
    static QString usage();
};

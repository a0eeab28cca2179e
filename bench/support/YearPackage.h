#pragma once

#include "bench/support/RealisticEvents.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/GridPages.h"

#include "document/DocumentPackage.h"

#include <QString>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

// A package of the year 2008, a month grid a page (792 x 612 points),
// holding `count` events of the benchmarks' mix (RealisticEvents), saved through the
// program's own save path; answers the exit status of a process that makes
// it. Made by a process of its own, so that what making it kept and freed
// does not count against what is timed.
inline int saveYearPackage(const QString &path, int count)
{
    const CalendarDate january(2008, 1, 1);
    const FactorySettings settings;
    GridPages year({january, 12, QSizeF(792, 612), std::nullopt});
    year.addEvents(RealisticEvents::lines(RealisticEvents::make(count, january, 366)));
    if (DocumentPackage::saveAs(year.document(), path)) {
        std::fprintf(stderr, "the document could not be saved\n");
        return 1;
    }
    return 0;
}

// For a benchmark's own run asked for one (`--make-package PATH COUNT`), the
// package made and the run's exit status; nothing for any other run.
inline std::optional<int> yearPackageAsked(int argc, char **argv)
{
    if (argc != 4 || std::strcmp(argv[1], "--make-package") != 0)
        return std::nullopt;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return saveYearPackage(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
}

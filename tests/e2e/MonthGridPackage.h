#pragma once

#include "ProgramSession.h"

#include "GridPages.h"

#include "document/DocumentPackage.h"
#include "support/PaperFit.h"

// A calendar of 2025 on letter paper, one month grid a page, saved as the
// package `name` in the session's work folder.
inline QString monthGridPackage(const ProgramSession &session, const QString &name)
{
    GridPages year({CalendarDate(2025, 1, 1), 12, QSizeF(576, 756), std::nullopt});
    fitLayoutToPaper(year.layout(), QPageSize::Letter);
    year.layout().setCurrentPage(0);
    const QString path = session.work(name + QStringLiteral(".orvane"));
    EXPECT_FALSE(DocumentPackage::saveAs(year.document(), path).has_value());
    return path;
}

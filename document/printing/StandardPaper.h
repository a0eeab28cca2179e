#pragma once

#include "platform/print/PrintInfo.h"

#include <QPageLayout>
#include <QPageSize>

// The papers a calendar is most often printed on, set up as a new document
// sets them up: the margins most printers leave unprinted at each edge.
namespace StandardPaper {

// Letter where the user's locale measures in inches, A4 elsewhere.
QPageSize::PageSizeId localePaper();
PrintInfo printInfo(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation = QPageLayout::Portrait);

} // namespace StandardPaper

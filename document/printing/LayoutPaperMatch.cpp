/*
 * Works out the page size and margins that suit a paper, and offers to give them to a layout that
 * differs. paperFit measures the paper at actual size, printedFit corrects that for the print
 * scale, and layoutFits compares the result with the layout. syncronizeSizeToNewPrintInfo runs
 * these in turn, asks the user, and changes the layout only on the first button.
 */
#include "document/printing/LayoutPaperMatch.h"

#include "document/CalendarLayout.h"
#include "document/printing/PaperDescriptions.h"
#include "document/printing/PaperGeometry.h"
#include "document/printing/PrintPagination.h"
#include "document/printing/PrintingConstants.h"
#include "elements/items/UndoableEdit.h"
#include "model/ModelConstants.h"
#include "platform/prompt/Prompter.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/StringFormat.h"

#include <cmath>

namespace {

QMargins marginsOf(const CalendarLayout &layout)
{
    return {layout.leftMargin(), layout.topMargin(), layout.rightMargin(), layout.bottomMargin()};
}

// The sheets one page of the layout prints over as it is.
int sheetsForEachPage(const CalendarLayout &layout, const PrintInfo &printInfo)
{
    // Paginates just the page at index 0, which stands for the others since they share the
    // layout's size.
    return PrintPagination(PrintPagination::inputFor(layout, printInfo, {0})).sheetCount();
}

} // namespace

QSize LayoutPaperMatch::Fit::pageSize() const
{
    // Rounded down so that the page never exceeds the paper: 595.28 x 841.89 points become 595 x
    // 841.
    return {int(std::floor(size.width())), int(std::floor(size.height()))};
}

LayoutPaperMatch::Fit LayoutPaperMatch::paperFit(const PrintInfo &printInfo)
{
    return paperFit(printInfo, int(UserSettings::standard().integerForKey(OVDefaultLayoutSizeHandling)));
}

LayoutPaperMatch::Fit LayoutPaperMatch::paperFit(const PrintInfo &printInfo, int handling)
{
    if (handling == UsableAreaHandling)
        return {paperImageableSize(printInfo), paperPrintMargins(printInfo)};
    return {paperPhysicalSize(printInfo), QMargins()};
}

LayoutPaperMatch::Fit LayoutPaperMatch::printedFit(const PrintInfo &printInfo)
{
    return printedFit(printInfo, int(UserSettings::standard().integerForKey(OVDefaultLayoutSizeHandling)));
}

LayoutPaperMatch::Fit LayoutPaperMatch::printedFit(const PrintInfo &printInfo, int handling)
{
    Fit fit = paperFit(printInfo, handling);
    // The scaling is a percentage. At 50 the scale is 0.5, and a sheet of 612 x 792 points holds a
    // page of 1224 x 1584.
    const double scale = printInfo.scaling() / 100;
    // A scale of zero or below leaves the actual size, which also avoids dividing by zero.
    if (scale > 0)
        fit.size /= scale;
    return fit;
}

bool LayoutPaperMatch::layoutFits(const CalendarLayout &layout, const Fit &fit)
{
    // Compared in whole points, the form in which sizes are stored below, so a layout that took
    // this fit is not offered it again. Margins must match exactly.
    return QSize(int(layout.width()), int(layout.height())) == fit.pageSize() && marginsOf(layout) == fit.margins;
}

bool LayoutPaperMatch::syncronizeSizeToNewPrintInfo(CalendarLayout &layout, const PrintInfo &printInfo,
                                                    QWidget *window)
{
    // Read once, so the fit and the wording of the question follow the same setting.
    const int handling = int(UserSettings::standard().integerForKey(OVDefaultLayoutSizeHandling));
    const Fit fit = printedFit(printInfo, handling);
    // Written as a negated test so that a size that is not a number is turned away as well as an
    // empty one.
    if (!(fit.size.width() > 0 && fit.size.height() > 0) || layoutFits(layout, fit))
        return false;

    AlertRequest alert;
    alert.messageText = ovString(handling == UsableAreaHandling ? PaperUsableDimensionsDifferentThanLayoutTitle
                                                                : PaperPhysicalDimensionsDifferentThanLayoutTitle);
    // The order matters to the message's placeholders: paper size, layout size, paper margins,
    // layout margins. At a scale other than 100 the scale goes in front of them.
    const QVariantList sizesAndMargins{paperSizeDescriptionWithSize(fit.pageSize()),
                                       paperSizeDescriptionWithSize(QSizeF(layout.width(), layout.height())),
                                       marginsDescription(fit.margins), marginsDescription(marginsOf(layout))};
    alert.informativeText = printInfo.scaling() == 100
        ? stringWithFormat(ovString(PaperDimensionsDifferentThanLayoutMsg), sizesAndMargins)
        : stringWithFormat(ovString(PaperAtScaleDimensionsDifferentThanLayoutMsg),
                           QVariantList{printInfo.scaling()} + sizesAndMargins);
    if (const int sheets = sheetsForEachPage(layout, printInfo); sheets > 1)
        alert.informativeText += QStringLiteral("\n\n")
            + stringWithFormat(ovString(SheetsForEachPageAsItIsMsg), {sheets});
    alert.buttons = {ovString(QStringLiteral("Yes")), ovString(QStringLiteral("No"))};
    alert.window = window;
    if (Prompter::current().runAlert(alert) != AlertAnswer::First)
        return false;

    // Needs a name: the step lasts as long as this object, and an unnamed one would end before the
    // first setter ran.
    const UndoableEdit step(layout, "LayoutFitToPaperActionName");
    layout.setWidth(fit.pageSize().width());
    layout.setHeight(fit.pageSize().height());
    layout.setLeftMargin(fit.margins.left());
    layout.setRightMargin(fit.margins.right());
    layout.setTopMargin(fit.margins.top());
    layout.setBottomMargin(fit.margins.bottom());
    layout.needsDisplay();
    return true;
}

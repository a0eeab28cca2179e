#include "document/printing/LayoutPaperMatch.h"

#include "document/CalendarLayout.h"
#include "document/printing/PaperDescriptions.h"
#include "document/printing/PaperGeometry.h"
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

} // namespace

QSize LayoutPaperMatch::Fit::pageSize() const
{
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

bool LayoutPaperMatch::layoutFits(const CalendarLayout &layout, const Fit &fit)
{
    return QSize(int(layout.width()), int(layout.height())) == fit.pageSize() && marginsOf(layout) == fit.margins;
}

bool LayoutPaperMatch::syncronizeSizeToNewPrintInfo(CalendarLayout &layout, const PrintInfo &printInfo,
                                                    QWidget *window)
{
    const int handling = int(UserSettings::standard().integerForKey(OVDefaultLayoutSizeHandling));
    const Fit fit = paperFit(printInfo, handling);
    if (!(fit.size.width() > 0 && fit.size.height() > 0) || layoutFits(layout, fit))
        return false;

    AlertRequest alert;
    alert.messageText = ovString(handling == UsableAreaHandling ? PaperUsableDimensionsDifferentThanLayoutTitle
                                                                : PaperPhysicalDimensionsDifferentThanLayoutTitle);
    alert.informativeText = stringWithFormat(ovString(PaperDimensionsDifferentThanLayoutMsg),
                                             {paperSizeDescriptionWithSize(fit.size),
                                              paperSizeDescriptionWithSize(QSizeF(layout.width(), layout.height())),
                                              marginsDescription(fit.margins), marginsDescription(marginsOf(layout))});
    alert.buttons = {ovString(QStringLiteral("Yes")), ovString(QStringLiteral("No"))};
    alert.window = window;
    if (Prompter::current().runAlert(alert) != AlertAnswer::First)
        return false;

    const UndoableEdit step(layout, "LayoutFitToPaperActionName");
    layout.setWidth(std::trunc(fit.size.width()));
    layout.setHeight(std::trunc(fit.size.height()));
    layout.setLeftMargin(fit.margins.left());
    layout.setRightMargin(fit.margins.right());
    layout.setTopMargin(fit.margins.top());
    layout.setBottomMargin(fit.margins.bottom());
    layout.needsDisplay();
    return true;
}

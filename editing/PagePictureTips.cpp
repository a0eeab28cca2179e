/*
 * Answers a help event on the page view: the event's position is mapped to a page point, the
 * element there is looked up, and the problem reported by its background picture becomes the
 * tooltip's text.
 */
#include "editing/PagePictureTips.h"

#include "editing/CalendarView.h"
#include "elements/items/DisplayItem.h"
#include "model/CalendarImage.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QHelpEvent>
#include <QToolTip>

void PagePictureTips::show(CalendarView &view, const QHelpEvent &event)
{
    const DisplayItem *item = view.displayItemAtPoint(view.pagePoint(ViewPoint{QPointF(event.pos())}));
    const CalendarImage *picture = item ? item->backgroundImage() : nullptr;
    // A picture without a name counts as no problem, since the text has to name it; an empty
    // reason hides whatever tip is still up.
    const QString why = picture && !picture->name().isEmpty() ? picture->pictureProblem() : QString();
    if (why.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(event.globalPos(),
                       stringWithFormat(ovString(QStringLiteral("PictureNotShownToolTip")), {picture->name(), why}),
                       &view);
}

/*
 * Finds what a picture file dragged over a grid would fill, and fills it on the drop. targetAt()
 * goes from the most specific hit to the least: an event in a day, the day, the title band, a day
 * name, and last the element itself. dropPicture() takes such a target, adds the file to the
 * calendar and passes on the resulting name, which is all that styles and background store of the
 * picture.
 */
#include "grids/mouse/GridExternalDrop.h"

#include "elements/items/ItemConstants.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/ManagedObjectContext.h"

#include <algorithm>

namespace {

// An event without a picture box would keep its new picture out of sight:
// it gets one as tall as its frame (and no wider), in the picture's
// proportions.
void giveEventAPictureBox(Event &event, const QRectF &frame, const QSizeF &pictureSize)
{
    // A box with both sides set is kept; if either is zero, both are worked out anew.
    if (event.imageWidth() > 0 && event.imageHeight() > 0)
        return;
    // Empty sizes have no proportions to keep, and would lead to a division by zero below.
    if (pictureSize.isEmpty() || frame.isEmpty())
        return;
    const double height = frame.height();
    // In a frame 100 wide and 40 high, a 300 by 200 picture gets 40 * 300 / 200 = 60 wide and 40
    // high. An 800 by 200 picture would need 160, so it is held to 100 wide and comes out 25 high.
    const double width = std::min(frame.width(), height * pictureSize.width() / pictureSize.height());
    event.setImageWidth(float(width));
    event.setImageHeight(float(width * pictureSize.height() / pictureSize.width()));
}

} // namespace

GridExternalDragTarget GridExternalDrop::targetAt(const GridPoint &point)
{
    using Target = GridExternalDragTarget;
    const QPointF at = point.toPointF();
    const CalendarDate date = m_grid.dateForPoint(point);
    if (!date.isNull()) {
        // A point can have a date and still lie outside that day's rectangle; the drop then goes
        // to the background.
        const GridDayShape *day = m_grid.dayShapes().dayForDate(date);
        if (!day || !day->rect.contains(at))
            return {Target::Element};
        const ManagedObjectContext *context = m_grid.managedObjectContext();
        for (const GridEventShape &shape : day->eventShapes) {
            const QRectF frame = shape.shape.bounds();
            if (!shape.event || !frame.contains(at))
                continue;
            // The shape's pointer serves only as a key to look up the registered object. An event
            // that is no longer registered, or is deleted, is passed over, and a later shape or
            // the day itself takes the drop.
            auto *live = dynamic_cast<::Event *>(
                context ? context->registeredObject(static_cast<const ManagedObject *>(shape.event)) : nullptr);
            if (live && !live->isDeleted())
                return {Target::Event, {}, frame, live};
        }
        return {Target::Day, date, day->rect};
    }
    if (m_grid.monthGridTitleRect().contains(at))
        return {Target::TitleBand, {}, m_grid.monthGridTitleRect()};
    const QList<QRectF> names = m_grid.monthGridDayNameRects();
    for (int column = 0; column < names.size(); ++column)
        if (names[column].contains(at))
            return {Target::DayName, {}, names[column], nullptr, column};
    return {Target::Element};
}

void GridExternalDrop::dropPicture(const QString &path, const GridExternalDragTarget &target)
{
    using Target = GridExternalDragTarget;
    if (target.kind == Target::None)
        return;
    // Posted before the file is read, so the grid asks to be selected even when the file turns out
    // to be unusable.
    NotificationCenter::defaultCenter().post(DisplayItemWantsSelectedNotification, static_cast<ManagedObject *>(&m_grid));
    // The file is read once, before anything is made for it.
    Calendar *calendar = m_grid.calendar();
    const QString name = calendar ? calendar->addImageFile(path) : QString();
    if (name.isEmpty())
        return;
    DayLayout *layout = nullptr;
    switch (target.kind) {
    case Target::None:
        return;
    case Target::Element:
        if (CalendarImage *picture = m_grid.backgroundImage())
            picture->setName(name);
        return;
    case Target::Event:
        if (DisplayStyle *style = target.event ? target.event->displayStyle() : nullptr) {
            style->setPictureName(name);
            giveEventAPictureBox(*target.event, target.rect, calendar->nativeSizeForImageNamed(name));
        }
        return;
    case Target::Day:
        // CopyMaster gives a day without a style one of its own, so the picture lands on this day
        // and not on the master that other days share.
        layout = m_grid.dayLayoutForDate(target.date, WhenMissing::Create, WhenStyleless::CopyMaster);
        break;
    case Target::TitleBand:
        layout = m_grid.titleLayoutForDate(m_grid.gridDrawingStartDate(), WhenMissing::Create, WhenStyleless::CopyMaster);
        break;
    case Target::DayName:
        layout = m_grid.dayNameLayoutForGridDay(target.column, m_grid.gridDrawingStartDate(), WhenMissing::Create,
                                                WhenStyleless::CopyMaster);
        break;
    }
    if (!layout || !layout->displayStyle())
        return;
    layout->displayStyle()->setPictureName(name);
    // Reached only for days, the title and day names; event and background drops have returned
    // above and leave the selected layouts alone.
    m_grid.setSelectedDayLayouts({layout});
}

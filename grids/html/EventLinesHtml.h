#pragma once

#include <QHash>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

class CalendarImage;
class Event;
struct DayEvents;

// The events of a day cell on a published page, one line each in the order
// the calendar lists them (all-day events, then timed ones): the title in its
// font, over the event's fill colour when it has one, then the event's
// picture, written beside the page. A grid's pictures are numbered from 0 in
// the order written; one that cannot be written takes no number, is left out
// of its line and reported in the options (WebPictureWriter::writeRecorded).
// An event on several days has its picture written once, linked from each.
//
// "veryBasicHtml" lines are the plain title and the picture.
class EventLinesHtml
{
public:
    // The options of HtmlConstants.h; they take the written pictures.
    explicit EventLinesHtml(QVariantMap &options);
    EventLinesHtml(const EventLinesHtml &) = delete;
    EventLinesHtml &operator=(const EventLinesHtml &) = delete;

    QString lines(const DayEvents &events);

private:
    QString line(const Event &event);
    // The image tag of the event's picture; empty when it has none or it
    // could not be written.
    QString pictureTag(const Event &event);
    // The link of the picture written; empty when it could not be.
    QString writtenPicture(CalendarImage &picture, const QSizeF &size);

    QVariantMap &m_options;
    const bool m_veryBasic;
    int m_writtenPictures = 0;
    // By event, what its picture's writing gave, link or nothing.
    QHash<const Event *, QString> m_pictureLinks;
};

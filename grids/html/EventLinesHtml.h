#pragma once

#include <QString>
#include <QVariantMap>

class Event;
struct DayEvents;

// The events of a day cell on a published page, one line each in the order
// the calendar lists them (all-day events, then timed ones): the title in its
// font, over the event's fill colour when it has one, then the event's
// picture, written beside the page. A grid's pictures are numbered from 0 in
// the order written; one that cannot be written takes no number, is left out
// of its line and reported in the options (WebPictureWriter::writeRecorded).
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

    QVariantMap &m_options;
    const bool m_veryBasic;
    int m_writtenPictures = 0;
};

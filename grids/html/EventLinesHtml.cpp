#include "grids/html/EventLinesHtml.h"

#include "elements/drawing/CalendarImagePainter.h"
#include "elements/html/HtmlConstants.h"
#include "elements/html/HtmlText.h"
#include "elements/html/WebPictureWriter.h"
#include "model/CalendarImage.h"
#include "model/DayEvents.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "platform/strings/StringFormat.h"

namespace {

const QString PlainLine = QStringLiteral("%@%@<br />");
// Sizes in pixels: a pixel is a point on our pages, as the cells are sized.
const QString FontLine = QStringLiteral("<span style=\"font-size: %.0fpx; font-family: %@\">%@</span>%@<br />");
const QString FilledFontLine =
    QStringLiteral("<span style=\"background: %@; font-size: %.0fpx; font-family: %@\">%@</span>%@<br />");

// The fill an event's line shows behind its title, when its style has one a
// page can show.
std::optional<QString> fillOf(const Event &event)
{
    const DisplayStyle *style = event.displayStyle();
    if (!style || style->fillMode() == DisplayStyle::NoFill)
        return std::nullopt;
    return cssColorValue(style->fillColor());
}

} // namespace

EventLinesHtml::EventLinesHtml(QVariantMap &options)
    : m_options(options)
    , m_veryBasic(options.value(DisplayItemHtmlRepVeryBasic).toBool())
{
}

QString EventLinesHtml::lines(const DayEvents &events)
{
    QString html;
    for (const QList<Event *> *list : {&events.allDayEvents, &events.timedEvents})
        for (const Event *event : *list)
            html += line(*event);
    return html;
}

QString EventLinesHtml::line(const Event &event)
{
    const QString title = htmlEscapedWithLineBreaks(event.title());
    const QString picture = pictureTag(event);
    const std::optional<QFont> font = m_veryBasic ? std::nullopt : event.font();
    if (!font)
        return stringWithFormat(PlainLine, {title, picture});
    const double size = cssFontSizeValue(*font);
    const QString family = cssFontFamilyValue(*font);
    if (const std::optional<QString> fill = fillOf(event))
        return stringWithFormat(FilledFontLine, {*fill, size, family, title, picture});
    return stringWithFormat(FontLine, {size, family, title, picture});
}

QString EventLinesHtml::pictureTag(const Event &event)
{
    auto *picture = dynamic_cast<CalendarImage *>(event.image());
    if (!picture || !WebPictureWriter::savesPictures(m_options))
        return {};
    auto link = m_pictureLinks.constFind(&event);
    if (link == m_pictureLinks.constEnd())
        link = m_pictureLinks.insert(&event, writtenPicture(*picture, event.imageDrawSize()));
    return link->isEmpty() ? QString() : htmlImageTag(*link);
}

QString EventLinesHtml::writtenPicture(CalendarImage &picture, const QSizeF &size)
{
    const QImage shown = CalendarImagePainter(picture).imageAsShown(size);
    if (shown.isNull())
        return {};
    const QString link = WebPictureWriter::writeRecorded(shown, m_options, QStringLiteral("_%1").arg(m_writtenPictures),
                                                         "MonthGrid::htmlRepresentation");
    if (!link.isEmpty())
        ++m_writtenPictures;
    return link;
}

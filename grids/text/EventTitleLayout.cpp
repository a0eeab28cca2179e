/*
 * Turns a title, a day's size, its obstacles and an optional picture into set lines and
 * rectangles. The constructor lays the text out first, because the picture's top hangs from the
 * text's; a picture then joins the same container as an obstacle and the text is laid out a second
 * time around it. cutShort instead derives a shorter day's layout from lines already set.
 * Coordinates stay relative to the day until drawGlyphs is given the day's origin.
 */
#include "grids/text/EventTitleLayout.h"

#include "grids/text/OVTextContainer.h"
#include "grids/text/OVTypesetter.h"
#include "platform/text/PageResolution.h"
#include "platform/text/UserFont.h"

#include <QFontMetricsF>

#include <cmath>

namespace {

constexpr qreal TextInset = 4.0;
constexpr qreal EmptyTitleFontSize = 9.0;
constexpr qreal EmptyTitleLineExtra = 2.0;
constexpr qreal PictureSideInset = 5.0;
constexpr qreal PictureTopGap = 2.0;
constexpr qreal PictureBottomInset = 2.0;
constexpr qreal PictureObstacleMargin = 1.0;

QFont emptyTitleFont()
{
    return userFontOfSize(EmptyTitleFontSize);
}

qreal emptyTitleLineHeight()
{
    const QFontMetricsF metrics(emptyTitleFont(), pageMeasuringDevice());
    // The absolute value lets a descent of either sign add to the height: ascent 9, descent 2 or
    // -2 and leading 0 make 13.
    return metrics.ascent() + std::abs(metrics.descent()) + metrics.leading() + EmptyTitleLineExtra;
}

} // namespace

void EventTitleLayout::layOutTitle(const OVTextContainer &container, bool emptyTitle)
{
    using enum TextLayoutManager::CutText;
    using enum TextLayoutManager::LineBreaks;
    m_layoutManager.layOut(container, OVTypesetter(), EndsInEllipsis, AtWordsOnly);
    // A title whose first word finds no fragment as wide as itself is still
    // printed as far as it goes: in the first fragment that holds a line,
    // the word cut short with an ellipsis, rather than not at all.
    if (!emptyTitle && m_layoutManager.usedRect().isNull())
        m_layoutManager.layOut(container, Typesetter(), EndsInEllipsis, AtWordsOnly);
    m_showsText = emptyTitle || m_layoutManager.showsText();
}

EventTitleLayout::EventTitleLayout(const Key &key)
    : m_layoutManager(key.title, emptyTitleFont())
{
    const QRectF day(QPointF(0, 0), key.daySize);
    const QRectF text = day.adjusted(TextInset, 0, -TextInset, 0);
    OVTextContainer container(text.size());
    container.setLineFragmentPadding(0);
    container.setTextRect(text);
    container.setObstacles(key.obstacles);
    const bool emptyTitle = key.title.isEmpty();
    layOutTitle(container, emptyTitle);
    m_usedRect = m_layoutManager.usedRect();

    // Resizing keeps the top left corner; in a day 100 wide the empty line becomes 92 wide.
    if (emptyTitle && m_usedRect.width() == 0)
        m_usedRect.setSize(QSizeF(text.width(), emptyTitleLineHeight()));
    if (key.picture)
        placePicture(*key.picture, day, emptyTitle, container);
    m_cutsShort = !key.picture && !emptyTitle;
}

// m_usedRect and m_showsText read m_layoutManager here, so it has to stay declared before them.
EventTitleLayout::EventTitleLayout(const EventTitleLayout &whole, qreal height)
    : m_layoutManager(whole.m_layoutManager, height)
    , m_usedRect(m_layoutManager.usedRect())
    , m_showsText(m_layoutManager.showsText())
    , m_cutsShort(true)
{
}

std::shared_ptr<const EventTitleLayout> EventTitleLayout::cutShort(const std::shared_ptr<const EventTitleLayout> &whole,
                                                                   qreal height)
{
    // On a null answer CalendarEventTitleDisplay::layoutFor lays the key out from scratch.
    if (!whole->m_cutsShort)
        return nullptr;
    const qsizetype kept = whole->m_layoutManager.linesWithin(height);
    if (kept == 0)
        return nullptr;
    if (kept == whole->m_layoutManager.lineRects().size())
        return whole;
    return std::shared_ptr<const EventTitleLayout>(new EventTitleLayout(*whole, height));
}

void EventTitleLayout::placePicture(const Picture &picture, const QRectF &day, bool emptyTitle,
                                    OVTextContainer &container)
{
    const qreal y = m_usedRect.y() + PictureTopGap;
    // A box wider or taller than the day has room for shrinks as a whole,
    // so that its picture is drawn whole (CellGridEventFrames), not cut.
    const qreal roomWidth = std::max(day.width() - 2 * PictureSideInset, 0.0);
    const qreal roomHeight = std::max(day.bottom() - PictureBottomInset - y, 0.0);
    // A day 100 by 60 with y at 2 leaves room for 90 by 56, so a picture of 180 by 40 scales by
    // 0.5 to 90 by 20. A side of zero or less skips the division and ends in an empty picture.
    const qreal fit = picture.width > 0 && picture.height > 0
        ? std::min({1.0, roomWidth / picture.width, roomHeight / picture.height})
        : 0.0;
    qreal width = picture.width * fit;
    qreal height = picture.height * fit;
    qreal x = day.x() + PictureSideInset;
    // With 60 points spare, locX 0.5 moves the picture 30 points in, from x 5 to 35; floor keeps
    // the shift whole.
    x += std::floor(picture.locX * std::max(roomWidth - width, 0.0));
    // A place past the sides (locX beyond 1) gives up a margin more on that
    // side.
    if (x + width > day.right() - PictureSideInset)
        width = std::max(day.right() - PictureSideInset - (x + PictureSideInset), 0.0);
    m_pictureRect = QRectF(x, y, width, height);
    // An empty picture blocks nothing, so the first layout of the text stands.
    if (width <= 0 || height <= 0)
        return;

    container.addObstacle(Region(m_pictureRect.adjusted(-PictureObstacleMargin, -PictureObstacleMargin,
                                                        PictureObstacleMargin, PictureObstacleMargin)));
    // Without text to flow, the rectangle only shifts, its width unchanged.
    if (emptyTitle) {
        m_usedRect.moveLeft(x - PictureSideInset);
        return;
    }
    layOutTitle(container, emptyTitle);
    // m_usedRect still holds the first pass's top here: with that at 0 and the new text reaching
    // from 24 to 40, the title spans 0 to 40.
    const QRectF around = m_layoutManager.usedRect();
    // Text pushed below the picture keeps the title's top.
    m_usedRect = around.y() > m_usedRect.y()
        ? QRectF(QPointF(around.x(), m_usedRect.y()), QPointF(around.right(), around.bottom()))
        : around;
}


void EventTitleLayout::drawGlyphs(QPainter &painter, const QPointF &dayOrigin) const
{
    m_layoutManager.drawGlyphs(painter, dayOrigin);
}

size_t qHash(const EventTitleLayout::Key &key, size_t seed)
{
    // Only the obstacles' bounds are hashed, so regions of different shape may share a hash; the
    // key's operator== tells them apart.
    const QRectF obstacles = key.obstacles.bounds();
    seed = qHashMulti(seed, key.title.string(), key.daySize.width(), key.daySize.height(), obstacles.x(),
                      obstacles.y(), obstacles.width(), obstacles.height());
    if (key.picture)
        seed = qHashMulti(seed, key.picture->locX, key.picture->width, key.picture->height);
    return seed;
}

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
    return metrics.ascent() + std::abs(metrics.descent()) + metrics.leading() + EmptyTitleLineExtra;
}

} // namespace

void EventTitleLayout::layOutTitle(const OVTextContainer &container, bool emptyTitle)
{
    m_layoutManager.layOut(container, OVTypesetter(), TextLayoutManager::CutText::EndsInEllipsis);
    // A title whose first word finds no fragment as wide as itself is still
    // printed as far as it goes: in the first fragment that holds a line,
    // the word broken and ended in an ellipsis, rather than not at all.
    if (!emptyTitle && m_layoutManager.usedRect().isNull())
        m_layoutManager.layOut(container, Typesetter(), TextLayoutManager::CutText::EndsInEllipsis);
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

    if (emptyTitle && m_usedRect.width() == 0)
        m_usedRect.setSize(QSizeF(text.width(), emptyTitleLineHeight()));
    if (key.picture)
        placePicture(*key.picture, day, emptyTitle, container);
    m_cutsShort = !key.picture && !emptyTitle;
}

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
    qreal width = picture.width;
    qreal height = picture.height;
    qreal x = day.x() + PictureSideInset;
    const qreal slack = day.width() - 2 * PictureSideInset - width;
    if (slack >= 0)
        x += std::floor(picture.locX * slack);
    else
        width = day.width() - 2 * PictureSideInset;
    const qreal y = m_usedRect.y() + PictureTopGap;
    // A place past the sides (locX beyond 1) or the bottom gives up a margin
    // more on that side.
    if (x + width > day.right() - PictureSideInset)
        width = std::max(day.right() - PictureSideInset - (x + PictureSideInset), 0.0);
    if (y + height > day.bottom() - PictureBottomInset)
        height = std::max(day.bottom() - PictureBottomInset - (y + PictureBottomInset), 0.0);
    m_pictureRect = QRectF(x, y, width, height);
    if (width <= 0 || height <= 0)
        return;

    container.addObstacle(Region(m_pictureRect.adjusted(-PictureObstacleMargin, -PictureObstacleMargin,
                                                        PictureObstacleMargin, PictureObstacleMargin)));
    if (emptyTitle) {
        m_usedRect.moveLeft(x - PictureSideInset);
        return;
    }
    layOutTitle(container, emptyTitle);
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
    const QRectF obstacles = key.obstacles.bounds();
    seed = qHashMulti(seed, key.title.string(), key.daySize.width(), key.daySize.height(), obstacles.x(),
                      obstacles.y(), obstacles.width(), obstacles.height());
    if (key.picture)
        seed = qHashMulti(seed, key.picture->locX, key.picture->width, key.picture->height);
    return seed;
}

#pragma once

#include "graphics/Region.h"
#include "grids/text/TextLayoutManager.h"

#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>

class OVTextContainer;
class QPainter;

// Where an event's title goes in its day rectangle (a cell, or the bar of
// several cells), in the day's own coordinates, (0, 0) its top left corner:
// - the text 4 points in from the sides, flowing around the obstacles, each
//   line starting only where its first word fits (OVTypesetter) and ending
//   only between words: a word too wide for the whole width ends the title
//   on its line, cut short with an ellipsis, and a title whose first word
//   fits nowhere takes the first fragment that holds a line, so cut, rather
//   than no line at all (one that shows no letter before its ellipsis shows
//   nothing of the title);
// - an empty title takes one line of the user font at 9 points;
// - the event's picture 5 points in from the sides at `locX` of the room
//   left beside it (0 left, 1 right), 2 points below the top of the text,
//   shrunk to the room there is, and the text flows around it in turn;
// - a title cut short at the bottom ends its last line in an ellipsis.
// A layout is made from its key alone, so it answers for every call with an
// equal key.
class EventTitleLayout
{
public:
    struct Picture
    {
        float locX = 0;
        float width = 0;
        float height = 0;
        bool operator==(const Picture &) const = default;
    };
    struct Key
    {
        AttributedString title;
        QSizeF daySize;
        Region obstacles;
        std::optional<Picture> picture;
        bool operator==(const Key &) const = default;
    };

    explicit EventTitleLayout(const Key &key);
    Q_DISABLE_COPY_MOVE(EventTitleLayout)

    // The layout of `whole`'s key with the day `height` tall, shorter than
    // its own, taken from `whole`'s lines (see TextLayoutManager); `whole`
    // itself when they all fit. None where the cut could lay out otherwise:
    // a title with a picture (shrunk to the day), an empty one, or one with
    // no line left (laid out again in broken words).
    static std::shared_ptr<const EventTitleLayout> cutShort(const std::shared_ptr<const EventTitleLayout> &whole,
                                                            qreal height);

    // What the text takes; for an empty title its one line across the text
    // width (left of the picture's inset when there is one).
    QRectF usedRect() const { return m_usedRect; }
    // A null rectangle without a picture.
    QRectF pictureRect() const { return m_pictureRect; }
    // Whether all the text found room; an empty title holds none.
    bool heldAllText() const { return m_layoutManager.heldAllText(); }
    // Whether the title was cut for want of room below it, not (only) at a
    // word too wide for the day.
    bool ranOutOfRoom() const { return !heldAllText() && !m_layoutManager.endedAtAWideWord(); }
    // Whether a line shows any of the text, more than an ellipsis alone; an
    // empty title's line does.
    bool showsText() const { return m_showsText; }
    // What the first line shows (a cut one with its ellipsis); empty with no
    // line.
    QString firstLineText() const { return m_layoutManager.firstLineText(); }
    // How many of the title's characters it shows.
    qsizetype shownLength() const { return m_layoutManager.shownLength(); }

    void drawGlyphs(QPainter &painter, const QPointF &dayOrigin) const;

private:
    EventTitleLayout(const EventTitleLayout &whole, qreal height);

    void layOutTitle(const OVTextContainer &container, bool emptyTitle);
    void placePicture(const Picture &picture, const QRectF &day, bool emptyTitle, OVTextContainer &container);

    TextLayoutManager m_layoutManager;
    QRectF m_usedRect;
    QRectF m_pictureRect;
    bool m_showsText = false;
    // Whether the title in a shorter day lays out as these lines cut short:
    // not with a picture, which shrinks to the day, nor for an empty title.
    bool m_cutsShort = false;
};

size_t qHash(const EventTitleLayout::Key &key, size_t seed = 0);

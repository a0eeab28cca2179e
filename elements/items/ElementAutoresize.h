#pragma once

#include <Qt>

class DisplayItem;

// How an element follows a change of its page's width or height. Its
// autoresize flags say, for each direction, which of three parts take up the
// change: the margin before the element, its size, the margin after it.
// Margins are measured on the turned outline, against the page before the
// change; flexible margins end at the same fraction of the page as before and
// a flexible size takes the rest (all of it on a page that had no extent).
// With both margins flexible and a fixed size the centre keeps its fraction
// of the page. A locked element stays unless its lock says otherwise.
//
// Moves and resizes go through the element's own operations, each landing on
// half points and recording its undo step inside whatever step the layout
// has open.
class ElementAutoresize
{
public:
    explicit ElementAutoresize(DisplayItem &item);

    // The page's extent along `axis` went from `prior` to `extent`.
    void follow(Qt::Orientation axis, float prior, float extent);

private:
    void move(Qt::Orientation axis, float distance);
    void resize(Qt::Orientation axis, float distance);

    DisplayItem &m_item;
};

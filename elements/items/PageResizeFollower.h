#pragma once

// How a page element follows a change of its page's size: by its autoresize
// flags it keeps its place, moves, or grows with the page. The layout tells
// every element that answers this, once per changed direction, with the
// extent before and after the change.
class PageResizeFollower
{
public:
    virtual ~PageResizeFollower() = default;

    virtual void autoResizeWidthWithLayoutPriorWidth(float priorWidth, float newWidth) = 0;
    virtual void autoResizeHeightWithLayoutPriorHeight(float priorHeight, float newHeight) = 0;
};

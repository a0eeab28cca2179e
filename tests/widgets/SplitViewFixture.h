#pragma once

#include "widgets/splitview/YMSplitView.h"
#include "widgets/splitview/YMSplitViewDelegate.h"

#include <QImage>
#include <QList>

#include <memory>

// A split view laid out from the given pane sizes with dividers of
// `thickness` carrying a grip image (a view without one leaves presses to its
// panes), side by side unless `horizontal`.
struct SplitViewSetup
{
    QList<int> sizes;
    int thickness = 4;
    bool horizontal = false;
    int cross = 100;
};

inline std::unique_ptr<YMSplitView> makeSplitView(const SplitViewSetup &setup)
{
    int length = setup.thickness * int(std::max<qsizetype>(0, setup.sizes.size() - 1));
    for (int size : setup.sizes)
        length += size;
    const QSize viewSize = setup.horizontal ? QSize(setup.cross, length) : QSize(length, setup.cross);
    auto view = std::make_unique<YMSplitView>(QRect(QPoint(0, 0), viewSize));
    view->setVertical(!setup.horizontal);
    QImage grip(setup.horizontal ? QSize(8, setup.thickness) : QSize(setup.thickness, 8), QImage::Format_ARGB32);
    grip.fill(Qt::darkGray);
    view->setDivider(grip);
    for (int size : setup.sizes) {
        const QSize paneSize = setup.horizontal ? QSize(setup.cross, size) : QSize(size, setup.cross);
        view->addSubview(new YMSplitSubview(QRect(QPoint(0, 0), paneSize)));
    }
    // Qt holds back the resize events of a widget that does not show.
    view->show();
    view->adjustSubviews();
    return view;
}

inline QList<int> paneSizes(const YMSplitView &view)
{
    QList<int> sizes;
    for (const YMSplitSubview *pane : view.allSubviews())
        sizes.append(int(pane->visibleDimension()));
    return sizes;
}

// Records what the view tells its delegate and answers what a test sets.
class RecordingSplitDelegate : public YMSplitViewDelegate
{
public:
    std::optional<double> splitViewWillAnimateSubview(YMSplitView *, YMSplitSubview *, double) override
    {
        return animationTime;
    }
    void splitViewDidCollapse(YMSplitView *, YMSplitSubview *pane) override { collapsed.append(pane); }
    void splitViewDidExpand(YMSplitView *, YMSplitSubview *pane) override { expanded.append(pane); }
    std::optional<bool> splitViewCanCollapse(YMSplitView *, YMSplitSubview *) override { return canCollapse; }
    bool splitViewShouldHandleEvent(YMSplitView *, QMouseEvent *, int, YMSplitSubview *, YMSplitSubview *) override
    {
        return handlesEvents;
    }

    std::optional<double> animationTime;
    std::optional<bool> canCollapse;
    bool handlesEvents = true;
    QList<YMSplitSubview *> collapsed;
    QList<YMSplitSubview *> expanded;
};

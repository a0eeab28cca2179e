#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class YMSplitView;
class SplitSubviewAnimation;

// How a pane's size may change when it is asked to shrink.
enum class PaneCollapsing { Allowed, Refused };
// Which edge moves when a pane changes size: the trailing edge keeps its
// origin, the leading edge keeps the far edge where it is.
enum class PaneEdge { Trailing, Leading };
// Expanding at once to the pane's minimum, or to its remembered share.
enum class PaneExpansion { ToMinimum, ToRememberedShare };
// Whether a collapse or expand may be animated, and whether the pane's
// contents follow the animated size or keep their layout until the end.
enum class PaneAnimation { Animated, AtOnce };
enum class PaneContents { FollowSize, KeepLayout };
// Whether a frame change is told to the delegate.
enum class FrameNotice { Notify, Silent };

// One pane of a split view. A pane has an identifier and a tag, limits along
// the split direction, a remembered fraction, and collapses to nothing and
// expands again, at once or animated. Whatever concerns its neighbours goes
// through its split view, which lays the panes out again after any change.
//
// The dimension is the size along the split direction (the height when the
// split view stacks its panes top to bottom, else the width); the pane space
// is the split view's length less its dividers.
//
// - Limits: the minimum is a whole number of at least 1, the maximum one of
//   at least the minimum (below 1 means unlimited, 1000000).
// - Collapsed: a visible dimension of 0. A collapsed pane's fraction is the
//   share of the pane space it had; expanding gives it that share again.
// - Status: 0 expanded, 1 collapsed, -1 collapsing, -2 expanding.
// - Hidden panes (QWidget::setHidden) take no space and have no divider;
//   hiding is independent of collapsing.
// - A pane's contents fill it. A pane outside its limits (being collapsed or
//   squeezed) leaves its contents' layout alone and fits them again when it
//   comes back.
class YMSplitSubview : public QWidget
{
    Q_OBJECT
public:
    static constexpr double DefaultMaxDimension = 1000000.0;
    static constexpr int NoDivider = -1;
    enum Status { Expanded = 0, Collapsed = 1, Collapsing = -1, Expanding = -2 };

    explicit YMSplitSubview(QWidget *parent = nullptr);
    explicit YMSplitSubview(const QRect &frame, QWidget *parent = nullptr);
    ~YMSplitSubview() override;

    static bool animating();

    virtual YMSplitView *asSplitView();
    virtual YMSplitView *coupledSplitView();
    virtual bool isCoupled() const;
    virtual void setCoupled(bool coupled);
    virtual YMSplitView *couplingSplitView() const;
    YMSplitView *splitView() const;
    YMSplitView *outermostSplitView() const;
    bool splitViewIsHorizontal() const;
    bool isOpaque() const;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier);
    virtual QString description() const;

    int position() const;
    void setPosition(int position);
    int numberOfSubviews() const;

    double minDimension() const { return m_minDimension; }
    double maxDimension() const { return m_maxDimension; }
    void setMinDimensionAndMaxDimension(double minimum, double maximum);

    double visibleDimension() const;
    bool isCollapsed() const;
    bool canShrink() const;
    bool canExpand() const;
    int status() const;
    bool canCollapse() const;
    void setCanCollapse(bool canCollapse) { m_canCollapse = canCollapse; }
    // The visible dimension, or for a collapsed pane the one it takes on
    // expanding.
    double dimension() const;
    double fraction() const { return m_fraction; }
    void setDimension(double value);

    double collapse();
    double expand();
    bool collapseWithAnimation(PaneAnimation animation = PaneAnimation::Animated,
                               PaneContents contents = PaneContents::FollowSize);
    bool expandWithAnimation(PaneAnimation animation = PaneAnimation::Animated,
                             PaneContents contents = PaneContents::FollowSize);

    // Changes the dimension by `increment` within the limits, collapsing or
    // expanding where the drag rules say so; answers the change made.
    double changeDimensionBy(double increment, PaneCollapsing collapsing, PaneEdge edge);

    void setVisible(bool visible) override;

    // Lays out the split view first when a layout is pending.
    void display();

    // The frame last reported to the delegate, the size last within limits,
    // the divider the delegate gave the press in this pane.
    QRect previousFrame() const { return m_previous; }
    QSize savedSize() const { return m_savedSize; }
    int actDivider() const { return m_actDivider; }
    bool notInLimits() const { return m_notInLimits; }

protected:
    friend class YMSplitView;
    friend class SplitSubviewAnimation;
    friend class SplitViewLayoutPass;
    friend class SplitViewState;
    friend class SplitViewArchive;
    friend class SplitDividerMoves;

    // The split direction's length and origin of a rectangle.
    double dimensionOf(const QSizeF &size) const;
    QRect withDimension(const QRect &rect, int dimension) const;

    void setFrameWithFraction(const QRect &frame, double fraction, FrameNotice notice);
    void setFrameSizeWithFraction(const QSize &size, double fraction);
    double setMinAndMaxTo(double value, double *savedMin, double *savedMax);
    double collapseAtOnce();
    double expandAtOnce(PaneExpansion expansion);
    // Ends this pane's animation and sets its frame, for the two below.
    YMSplitView *settleFrame(const QRect &frame, double fraction);
    void finishCollapse(const QRect &frame, double fraction);
    void finishExpand(const QRect &frame, double fraction);
    void clearResponder();
    void setHiddenQuietly(bool hidden);
    void setStoredFraction(double fraction) { m_fraction = fraction; }
    bool ownsAnimation() const;
    bool stopAnimation();

    // Sets the geometry and handles the size change at once, whether or not
    // the widget shows (Qt holds back a hidden widget's resize event).
    void setFrameGeometry(const QRect &frame);
    virtual void frameSizeChanged(const QSize &oldSize);
    // Fits the contents to the pane when its size is within its limits.
    void fitContentsWithinLimits();

    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void noteFrameSize();

    QString m_identifier;
    int m_tag = 0;
    double m_minDimension = 1.0;
    double m_maxDimension = DefaultMaxDimension;
    double m_fraction = 0.0;
    QRect m_previous;
    QSize m_savedSize;
    int m_actDivider = NoDivider;
    bool m_canCollapse = false;
    bool m_notInLimits = false;
    QSize m_knownSize;
};

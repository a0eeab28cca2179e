#pragma once

#include "widgets/splitview/YMSplitSubview.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QList>
#include <QVariantList>

#include <memory>
#include <optional>

class QPainter;
class SplitDividerDrag;
class YMSplitViewDelegate;

// Whether a change of name or state goes on to the nested split views.
enum class SplitRecursion { ThisView, Nested };

// Panes one after another along the split direction with dividers between
// them. Split views nest: a split view that is a pane of another is laid out
// across it and, while coupled, shares the outer view's divider image,
// thickness and background; the outer view draws and tracks the places where
// their dividers cross.
//
// - Horizontal views stack their panes top to bottom (horizontal dividers),
//   vertical ones place them side by side. A nested view is always across its
//   outer view.
// - Every setting marks the view for a layout, carried out once on the next
//   event-loop turn, or at once by display(), a resize or adjustSubviews().
//   A layout never nests: a request during one is dropped.
// - Plain widgets added become the only content of a new pane of their frame.
// - With an autosave name the panes' sizes, collapsed and hidden states are
//   kept in the user settings after every layout that is not part of a drag
//   or animation, and once when the drag or animation ends; saving starts
//   only after the first restore, so an initial layout never overwrites what
//   the user left (see SplitViewState).
class YMSplitView : public YMSplitSubview
{
    Q_OBJECT
public:
    enum CursorKind { HorizontalDividerCursor = 0, VerticalDividerCursor = 1, CrossingCursor = 2, DraggingCursor = 3 };

    // The cursor of a kind: the program's own when one was set, else the
    // standard one; any other kind answers the arrow. (Named apart from
    // QWidget's own cursor() and setCursor().)
    static QCursor cursorOfKind(int kind);
    static void setCursorToCursor(int kind, const std::optional<QCursor> &cursor);

    explicit YMSplitView(QWidget *parent = nullptr);
    explicit YMSplitView(const QRect &frame, int numberOfPanes = 0, QWidget *parent = nullptr);
    ~YMSplitView() override;

    YMSplitView *asSplitView() override { return this; }
    YMSplitView *coupledSplitView() override;
    bool isCoupled() const override;
    void setCoupled(bool coupled) override;
    YMSplitView *couplingSplitView() const override;
    QString description() const override;

    bool isHorizontal() const;
    bool isVertical() const { return !isHorizontal(); }
    void setVertical(bool vertical);
    QImage divider() const;
    void setDivider(const QImage &image);
    int dividerThickness() const;
    void setDividerThickness(double thickness);
    QColor background() const;
    void setBackground(const QColor &color);
    bool isOpaque() const;
    YMSplitViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(YMSplitViewDelegate *delegate) { m_delegate = delegate; }

    void setMustAdjust();
    bool mustAdjust() const { return m_mustAdjust; }
    void setMustClearFractions() { m_mustClearFractions = true; }
    bool isDragging() const { return m_isDragging; }
    bool isInScrollView() const { return m_isInScrollView; }
    bool isAdjusting() const { return m_isAdjusting; }

    // Adds a pane as it is, or wraps any other widget in a new pane; answers
    // the pane.
    YMSplitSubview *addSubview(QWidget *view);
    // Before the pane now at `position`, or at the end.
    YMSplitSubview *addSubviewAtPosition(QWidget *view, int position);
    YMSplitSubview *subviewAtPosition(int position) const;
    YMSplitSubview *subviewWithIdentifier(const QString &identifier) const;
    // Every pane in order, hidden ones too; and the visible ones.
    QList<YMSplitSubview *> allSubviews() const;
    QList<YMSplitSubview *> visibleSubviews() const;

    double dimensionWithoutDividers() const;
    QList<QRect> dividerRects() const { return m_dividers; }
    double dividerOrigin(int index) const;
    QRect dividerRect(int index, const QWidget *relativeTo = nullptr) const;

    void adjustSubviews();
    void adjustSubviewsExcepting(YMSplitSubview *excepted);
    void adjustOutermostIfNeeded();
    void display();

    // The divider's drawing; the document window's view draws its own.
    virtual void drawDivider(QPainter &painter, const QImage &image, const QRect &rect, YMSplitSubview *leading,
                             YMSplitSubview *trailing);

    // The state in the user settings (see SplitViewState).
    static QString defaultsKeyForName(const QString &name, bool isHorizontal);
    static void removeStateUsingName(const QString &name);
    QString autosaveName() const { return m_autosaveName; }
    void setAutosaveName(const QString &name, SplitRecursion recursion);
    bool saveState(SplitRecursion recursion);
    bool restoreState(SplitRecursion recursion);
    QString stringWithSavedState() const;
    bool setStateFromString(const QString &state);
    QVariantList arrayWithStates() const;
    bool setStatesFromArray(const QVariantList &states);
    bool canSaveState() const { return m_canSaveState; }
    // A drag or animation running; ending one saves the state.
    void setDragging(bool dragging);
    // Restores the saved state once the view is built, when it is not nested.
    void awakeFromNib();

    // A divider drag, from a press on a divider or on a pane's grip.
    void beginDividerDrag(int divider, const QPointF &point);
    void continueDividerDrag(const QPointF &point);
    void endDividerDrag();

    // The areas where the pointer shows a divider cursor, with their kind.
    struct CursorArea
    {
        QRect rect;
        int kind;
    };
    QList<CursorArea> cursorAreas() const { return m_cursorAreas; }

protected:
    friend class SplitViewLayoutPass;
    friend class SplitViewArchive;
    friend class SplitViewState;

    void frameSizeChanged(const QSize &oldSize) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setInitialState();
    YMSplitSubview *wrapped(QWidget *view);
    void scheduleAdjust();
    void noteEnclosingScrollView();
    void resetCursorRects();
    void addCrossingCursorAreas(QList<CursorArea> &areas, const QRect &outerDivider, int outerThickness) const;
    void drawDividersIn(YMSplitView *outer, QPainter &painter, const QRect &outerDivider, int outerThickness) const;
    int dividerAt(const QPointF &point) const;
    void adjustMarkedViews();

    YMSplitViewDelegate *m_delegate = nullptr;
    QString m_autosaveName;
    QColor m_background;
    QImage m_divider;
    QList<QRect> m_dividers;
    int m_dividerThickness = 0;
    bool m_mustAdjust = false;
    bool m_mustClearFractions = false;
    bool m_isHorizontal = false;
    bool m_canSaveState = false;
    bool m_isCoupled = true;
    bool m_isAdjusting = false;
    bool m_isDragging = false;
    bool m_isInScrollView = false;
    bool m_adjustScheduled = false;
    QList<CursorArea> m_cursorAreas;
    std::unique_ptr<SplitDividerDrag> m_drag;
};

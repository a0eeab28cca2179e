#pragma once

#include "elements/tokens/KWToken.h"
#include "elements/tokens/KWTokenTextAttachment.h"
#include "elements/tokenviews/TokenCellTracking.h"
#include "platform/text/AttributedString.h"

#include <QTextEdit>
#include <QTimer>
#include <QVariant>

#include <optional>

class KWTokenTextAttachmentCell;
class TokenMenuPresenter;

// Edits token text (TokenString.h). Each token shows as a lozenge; the view
// keeps a token and its marker together as the caret moves, the selection
// changes and text is deleted (TokenSelectionRules), copies, pastes and drags
// token text under "KWTokenStringPBType" (a damaged or foreign blob pastes
// as plain text), lights a lozenge under the mouse and opens its token's
// menu from the arrow. A choice from the menu puts a changed copy of the
// token in place of the old one, so the change is one undoable edit.
//
// The text is held in the QTextEdit's document, the view's copy of the token
// text (TokenTextDocument); attributedString() gives it back.
class KWTokenTextView : public QTextEdit
{
    Q_OBJECT
public:
    explicit KWTokenTextView(QWidget *parent = nullptr);
    ~KWTokenTextView() override;

    // Replaces the text, leaving nothing to undo.
    void setAttributedString(const AttributedString &text);
    AttributedString attributedString() const;
    AttributedString attributedSubstringFromRange(TextRange range) const;

    TextRange selectedRange() const;
    // Selects the range as the selection rules widen it over token pairs.
    void setSelectedRange(TextRange range);
    // What the selection rules make of a proposed selection, for an owner
    // asked about one.
    TextRange selectionForProposedRange(TextRange old, TextRange proposed) const;
    bool isPositionSelected(int position) const;

    // Replaces the selection (the range) as one undoable edit. Characters
    // take the typing attributes beneath their own.
    void insertText(const AttributedString &text);
    void insertToken(const KWTokenPointer &token);
    void insertToken(const KWTokenPointer &token, TextRange range);

    // What the tokens show their texts for (the date and calendar of a
    // title's page, TokenConstants.h); none shows their sample texts.
    void setTokenParams(const QVariantMap &params);
    const QVariantMap &tokenParams() const { return m_tokenParams; }

    // Whatever the owner attaches to the view; the view does not use it.
    QVariant representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant &object) { m_representedObject = object; }

    // Lozenges under the mouse. Each lozenge records where it was drawn.
    void setTrackingRectForTokenCell(const QRectF &frame, const KWTokenTextAttachment *cell, int position);
    QRectF trackingRectForCell(const KWTokenTextAttachment *cell) const;
    bool isMouseInCell(const KWTokenTextAttachment *cell) const;
    void setMouseIn(bool inside, const KWTokenTextAttachment *cell);
    void resetAllMouseInStates();
    void removeTrackingRectForTokenCell(const KWTokenTextAttachment *cell);
    void resetTokenCellTrackingRects();

    // Null restores the Qt menu.
    void setTokenMenuPresenter(TokenMenuPresenter *presenter);

    // Shows the text as a page shows it: laid out in points and drawn `zoom`
    // view pixels a point, the mouse scaled alike (the page's title editor).
    // The text keeps its fonts, so what is written back is what was typed.
    // None (the default) shows the text at screen size. While zoomed the
    // text does not scroll: its owner sizes the view to the text.
    void setPageZoom(std::optional<qreal> zoom);
    std::optional<qreal> pageZoom() const { return m_pageZoom; }
    // Where the text dragged over the zoomed view would go, shown by a caret
    // there; none when no drag is over it.
    std::optional<int> dropCaretPosition() const { return m_dropCaret; }
    // The text's height in the view's pixels.
    qreal viewHeightOfText() const;

    // Where the caret and the selection lie for an input method, in the
    // view's pixels also while zoomed.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    // Where the visible part of the text starts, in document coordinates.
    QPointF documentOffset() const;
    // A point of the viewport in document coordinates.
    QPointF documentPoint(const QPointF &viewportPoint) const;

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void hideEvent(QHideEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void applySelectionRules();
    void selectRange(TextRange range);
    void trackMouseOverCells(const QPointF &documentPoint);
    void runTokenMenu(const KWTokenTextAttachmentPointer &cell, const QPoint &globalPosition);
    void updateCell(const KWTokenTextAttachment *cell);
    // The mouse event in document units when zoomed; the event itself else.
    template<class Handle>
    void handleMouse(QMouseEvent *event, Handle handle);
    // The drag over the text in text units when zoomed; the event itself else.
    template<class Drag, class Handle>
    void handleDrag(Drag *event, Handle handle);
    void paintZoomed(QPainter &painter);
    void restartCaretBlink();
    void fitWrapWidthToZoom();

    KWTokenTextAttachmentCell *m_cellRenderer;
    TokenCellTracking m_tracking;
    std::unique_ptr<TokenMenuPresenter> m_qtMenuPresenter;
    TokenMenuPresenter *m_menuPresenter;
    QVariant m_representedObject;
    QVariantMap m_tokenParams;
    // The selection the rules last settled on: what a new proposal came from.
    TextRange m_lastSelection;
    bool m_applyingRules = false;
    std::optional<qreal> m_pageZoom;
    QTimer m_caretBlink;
    bool m_caretShown = false;
    std::optional<int> m_dropCaret;
};

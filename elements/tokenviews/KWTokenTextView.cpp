#include "elements/tokenviews/KWTokenTextView.h"

#include "elements/ElementsLogging.h"
#include "elements/tokens/TokenArchive.h"
#include "elements/tokens/TokenConstants.h"
#include "elements/tokens/TokenLozengeGeometry.h"
#include "elements/tokens/TokenSelectionRules.h"
#include "elements/tokens/TokenString.h"
#include "elements/tokenviews/KWTokenTextAttachmentCell.h"
#include "elements/tokenviews/QtTokenMenuPresenter.h"
#include "elements/tokenviews/TokenMenuBuilder.h"
#include "elements/tokenviews/TokenMimeData.h"
#include "elements/tokenviews/TokenTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QScopedValueRollback>

namespace {

// The menu's font: the interface's, a size smaller.
constexpr qreal SmallFontSize = 11;

TextRange rangeOf(const QTextCursor &cursor)
{
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

AttributedString withTypingAttributes(const AttributedString &text, const AttributedString::Attributes &typing)
{
    if (typing.isEmpty())
        return text;
    AttributedString result;
    int start = 0;
    for (const AttributedString::Run &run : text.runs()) {
        AttributedString::Attributes attributes = typing;
        attributes.insert(run.attributes);
        result.append(AttributedString(text.string().mid(start, run.length), attributes));
        start += run.length;
    }
    return result;
}

} // namespace

KWTokenTextView::KWTokenTextView(QWidget *parent)
    : QTextEdit(parent)
    , m_cellRenderer(new KWTokenTextAttachmentCell(this))
    , m_qtMenuPresenter(std::make_unique<QtTokenMenuPresenter>())
    , m_menuPresenter(m_qtMenuPresenter.get())
{
    setAcceptRichText(false);
    viewport()->setMouseTracking(true);
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    layout->registerHandler(TokenTextDocument::TokenObjectType, m_cellRenderer);
    layout->registerHandler(TokenTextDocument::MarkerObjectType, m_cellRenderer);
    connect(this, &QTextEdit::cursorPositionChanged, this, &KWTokenTextView::applySelectionRules);
    connect(this, &QTextEdit::selectionChanged, this, &KWTokenTextView::applySelectionRules);
    // An edit moves the caret without proposing a selection; lozenges move too.
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        m_lastSelection = rangeOf(textCursor());
        resetTokenCellTrackingRects();
    });
}

KWTokenTextView::~KWTokenTextView() = default;

void KWTokenTextView::setAttributedString(const AttributedString &text)
{
    document()->setUndoRedoEnabled(false);
    TokenTextDocument::setText(document(), text);
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    m_lastSelection = rangeOf(textCursor());
}

AttributedString KWTokenTextView::attributedString() const
{
    return TokenTextDocument::text(document());
}

AttributedString KWTokenTextView::attributedSubstringFromRange(TextRange range) const
{
    return TokenTextDocument::text(document(), range);
}

TextRange KWTokenTextView::selectedRange() const
{
    return rangeOf(textCursor());
}

void KWTokenTextView::setSelectedRange(TextRange range)
{
    // Set from outside, not moved to by the user: no direction to follow.
    selectRange(selectionForProposedRange(range, range));
}

TextRange KWTokenTextView::selectionForProposedRange(TextRange old, TextRange proposed) const
{
    return TokenSelectionRules::selectionForProposal(TokenTextDocument::positions(document()), old, proposed);
}

bool KWTokenTextView::isPositionSelected(int position) const
{
    return selectedRange().contains(position);
}

// The end the user moves (the cursor's position) stays on the side it was on.
void KWTokenTextView::selectRange(TextRange range)
{
    const QScopedValueRollback applying(m_applyingRules, true);
    const int length = TokenTextDocument::length(document());
    const int start = std::clamp(range.location, 0, length);
    const int end = std::clamp(range.end(), start, length);
    QTextCursor cursor = textCursor();
    const bool forward = cursor.position() >= cursor.anchor();
    cursor.setPosition(forward ? start : end);
    cursor.setPosition(forward ? end : start, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    m_lastSelection = rangeOf(cursor);
    viewport()->update();
}

void KWTokenTextView::applySelectionRules()
{
    if (m_applyingRules)
        return;
    const TextRange proposed = selectedRange();
    if (proposed == m_lastSelection)
        return;
    const TextRange settled = selectionForProposedRange(m_lastSelection, proposed);
    if (settled != proposed)
        selectRange(settled);
    m_lastSelection = settled;
    // Lozenges draw their selected state.
    viewport()->update();
}

void KWTokenTextView::insertText(const AttributedString &text)
{
    QTextCursor cursor = textCursor();
    TokenTextDocument::insert(cursor, withTypingAttributes(text, TokenTextDocument::typingAttributes(cursor)));
    setTextCursor(cursor);
}

void KWTokenTextView::insertToken(const KWTokenPointer &token)
{
    insertToken(token, selectedRange());
}

void KWTokenTextView::insertToken(const KWTokenPointer &token, TextRange range)
{
    const std::optional<AttributedString> tokenString = tokenStringWithToken(token);
    if (!tokenString)
        return;
    setSelectedRange(range);
    insertText(*tokenString);
}

void KWTokenTextView::setTrackingRectForTokenCell(const QRectF &frame, const KWTokenTextAttachment *cell, int position)
{
    m_tracking.setTrackingRect(frame, QRectF(documentOffset(), viewport()->size()), cell, position);
}

QRectF KWTokenTextView::trackingRectForCell(const KWTokenTextAttachment *cell) const
{
    return m_tracking.trackingRectForCell(cell);
}

bool KWTokenTextView::isMouseInCell(const KWTokenTextAttachment *cell) const
{
    return m_tracking.isMouseInCell(cell);
}

void KWTokenTextView::setMouseIn(bool inside, const KWTokenTextAttachment *cell)
{
    if (m_tracking.setMouseIn(inside, cell))
        updateCell(cell);
}

void KWTokenTextView::resetAllMouseInStates()
{
    m_tracking.resetAllMouseInStates();
}

void KWTokenTextView::removeTrackingRectForTokenCell(const KWTokenTextAttachment *cell)
{
    m_tracking.removeTrackingRectForTokenCell(cell);
}

void KWTokenTextView::resetTokenCellTrackingRects()
{
    m_tracking.resetTokenCellTrackingRects();
}

void KWTokenTextView::setTokenMenuPresenter(TokenMenuPresenter *presenter)
{
    m_menuPresenter = presenter ? presenter : m_qtMenuPresenter.get();
}

QPointF KWTokenTextView::documentOffset() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void KWTokenTextView::updateCell(const KWTokenTextAttachment *cell)
{
    viewport()->update(m_tracking.trackingRectForCell(cell).translated(-documentOffset()).toAlignedRect());
}

void KWTokenTextView::keyPressEvent(QKeyEvent *event)
{
    const bool plainKey = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    const bool deleteKey = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (plainKey && deleteKey && !textCursor().hasSelection()) {
        const TokenPositions positions = TokenTextDocument::positions(document());
        const int caret = textCursor().position();
        const std::optional<TextRange> pair = event->key() == Qt::Key_Backspace
                                                  ? TokenSelectionRules::rangeForDeleteBackward(positions, caret)
                                                  : TokenSelectionRules::rangeForDeleteForward(positions, caret);
        if (pair) {
            QTextCursor cursor = textCursor();
            cursor.setPosition(pair->location);
            cursor.setPosition(pair->end(), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            setTextCursor(cursor);
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void KWTokenTextView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPointF point = event->position() + documentOffset();
        if (const TokenCellTracking::Cell cell = m_tracking.cellAt(point)) {
            const KWTokenTextAttachmentPointer attachment =
                TokenTextDocument::tokenAttachmentAt(document(), m_tracking.positionOfCell(cell));
            const bool onArrow = TokenLozengeGeometry::popUpRectForCellFrame(m_tracking.frameForCell(cell)).contains(point);
            if (attachment.get() == cell && attachment->token() && attachment->token()->hasMenu() && onArrow) {
                runTokenMenu(attachment, event->globalPosition().toPoint());
                event->accept();
                return;
            }
        }
    }
    QTextEdit::mousePressEvent(event);
}

void KWTokenTextView::mouseMoveEvent(QMouseEvent *event)
{
    trackMouseOverCells(event->position() + documentOffset());
    QTextEdit::mouseMoveEvent(event);
}

void KWTokenTextView::trackMouseOverCells(const QPointF &documentPoint)
{
    const TokenCellTracking::Cell hovered = m_tracking.cellAt(documentPoint);
    for (const TokenCellTracking::Cell cell : m_tracking.cells())
        setMouseIn(cell == hovered, cell);
}

bool KWTokenTextView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave) {
        resetAllMouseInStates();
        viewport()->update();
    }
    return QTextEdit::viewportEvent(event);
}

// The editor lays its selection highlight over selected objects after they
// are drawn; selected lozenges are drawn again on top so they keep their
// own colours.
void KWTokenTextView::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    const TextRange selection = selectedRange();
    if (selection.length == 0)
        return;
    QPainter painter(viewport());
    painter.translate(-documentOffset());
    for (const TokenCellTracking::Cell cell : m_tracking.cells()) {
        const int position = m_tracking.positionOfCell(cell);
        const KWTokenTextAttachmentPointer attachment = TokenTextDocument::tokenAttachmentAt(document(), position);
        if (selection.contains(position) && attachment.get() == cell)
            KWTokenTextAttachmentCell::drawToken(&painter, attachment->token().get(), m_tracking.frameForCell(cell),
                                                 true, m_tracking.isMouseInCell(cell));
    }
}

void KWTokenTextView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    resetTokenCellTrackingRects();
}

void KWTokenTextView::scrollContentsBy(int dx, int dy)
{
    resetTokenCellTrackingRects();
    QTextEdit::scrollContentsBy(dx, dy);
}

void KWTokenTextView::hideEvent(QHideEvent *event)
{
    resetTokenCellTrackingRects();
    QTextEdit::hideEvent(event);
}

QMimeData *KWTokenTextView::createMimeDataFromSelection() const
{
    return TokenMimeData::mimeDataForText(attributedSubstringFromRange(selectedRange()));
}

bool KWTokenTextView::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(KWTokenStringPBType) || QTextEdit::canInsertFromMimeData(source);
}

void KWTokenTextView::insertFromMimeData(const QMimeData *source)
{
    if (const std::optional<AttributedString> text = TokenMimeData::tokenText(source)) {
        insertText(*text);
        return;
    }
    const QString plainText = TokenMimeData::plainText(source);
    if (!plainText.isEmpty())
        insertText(AttributedString(plainText));
}

// The menu acts on a copy of the token, so the old token stays in the undo
// history and undoing the choice brings the old form back.
void KWTokenTextView::runTokenMenu(const KWTokenTextAttachmentPointer &cell, const QPoint &globalPosition)
{
    const KWToken &original = *cell->token();
    const KWTokenPointer edited = TokenArchive::copyOfToken(original);
    const std::optional<TokenMenu> items = edited ? edited->menu() : std::nullopt;
    if (!items)
        return;
    QMenu menu(this);
    QFont smallFont = font();
    smallFont.setPointSizeF(SmallFontSize);
    menu.setFont(smallFont);
    TokenMenuBuilder::fillMenu(menu, *items, edited);
    m_menuPresenter->popUpMenu(menu, globalPosition);

    if (!m_tracking.trackingRectForCell(cell.get()).contains(viewport()->mapFromGlobal(QCursor::pos()) + documentOffset()))
        setMouseIn(false, cell.get());
    // The lozenge may have left the text while its menu was open: then there
    // is nothing to put the changed token in place of.
    const int index = TokenTextDocument::indexOfTokenTextAttachment(document(), cell.get());
    if (index != TokenNotFound && TokenArchive::archive(*edited) != TokenArchive::archive(original))
        insertToken(edited, {index, 1});
    viewport()->update();
}

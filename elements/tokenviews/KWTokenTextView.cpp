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
#include "platform/text/PageResolution.h"

#include <QAbstractTextDocumentLayout>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QStyleHints>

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

// The same drag event at another point of the view.
template<class Drag>
class RepositionedDrag : public Drag
{
public:
    RepositionedDrag(const Drag &event, const QPointF &position)
        : Drag(event)
    {
        this->m_pos = position;
    }
};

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
    // Zoomed, the text is laid out to the view's size in points and never
    // scrolled: the view's own scrolling counts in pixels.
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar] {
            if (m_pageZoom && bar->maximum() > 0)
                bar->setRange(0, 0);
        });
    }
    connect(this, &QTextEdit::cursorPositionChanged, this, &KWTokenTextView::restartCaretBlink);
    connect(&m_caretBlink, &QTimer::timeout, this, [this] {
        m_caretShown = !m_caretShown;
        viewport()->update();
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
    m_tracking.setTrackingRect(frame, QRectF(documentOffset(), QSizeF(viewport()->size()) / m_pageZoom.value_or(1)),
                               cell, position);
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

QPointF KWTokenTextView::documentPoint(const QPointF &viewportPoint) const
{
    return viewportPoint / m_pageZoom.value_or(1) + documentOffset();
}

void KWTokenTextView::updateCell(const KWTokenTextAttachment *cell)
{
    if (m_pageZoom)
        viewport()->update();
    else
        viewport()->update(m_tracking.trackingRectForCell(cell).translated(-documentOffset()).toAlignedRect());
}

void KWTokenTextView::setTokenParams(const QVariantMap &params)
{
    if (params == m_tokenParams)
        return;
    m_tokenParams = params;
    // The lozenges take the width of their new texts.
    document()->markContentsDirty(0, document()->characterCount());
    resetTokenCellTrackingRects();
    viewport()->update();
}

void KWTokenTextView::setPageZoom(std::optional<qreal> zoom)
{
    if (zoom.has_value() != m_pageZoom.has_value()) {
        if (zoom)
            setPageResolution(*document());
        else
            resetResolution(*document());
        setLineWrapMode(zoom ? QTextEdit::FixedPixelWidth : QTextEdit::WidgetWidth);
    }
    m_pageZoom = zoom;
    if (zoom) {
        fitWrapWidthToZoom();
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        restartCaretBlink();
    } else {
        m_caretBlink.stop();
    }
    resetTokenCellTrackingRects();
    viewport()->update();
}

qreal KWTokenTextView::viewHeightOfText() const
{
    return document()->size().height() * m_pageZoom.value_or(1);
}

QVariant KWTokenTextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QVariant value = QTextEdit::inputMethodQuery(query);
    if (!m_pageZoom || query == Qt::ImInputItemClipRectangle)
        return value;
    const qreal zoom = *m_pageZoom;
    switch (value.userType()) {
    case QMetaType::QRectF: {
        const QRectF rect = value.toRectF();
        return QRectF(rect.topLeft() * zoom, rect.size() * zoom);
    }
    case QMetaType::QRect: {
        const QRectF rect = value.toRect();
        return QRectF(rect.topLeft() * zoom, rect.size() * zoom).toAlignedRect();
    }
    case QMetaType::QPointF:
        return value.toPointF() * zoom;
    case QMetaType::QPoint:
        return (QPointF(value.toPoint()) * zoom).toPoint();
    default:
        return value;
    }
}

void KWTokenTextView::fitWrapWidthToZoom()
{
    setLineWrapColumnOrWidth(std::max(1, int(viewport()->width() / *m_pageZoom)));
}

void KWTokenTextView::restartCaretBlink()
{
    // Zoomed, the view draws the caret itself, so it blinks it too.
    if (!m_pageZoom || !hasFocus()) {
        m_caretBlink.stop();
        return;
    }
    m_caretShown = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (flashTime > 0)
        m_caretBlink.start(flashTime / 2);
    viewport()->update();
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

template<class Handle>
void KWTokenTextView::handleMouse(QMouseEvent *event, Handle handle)
{
    if (!m_pageZoom) {
        handle(event);
        return;
    }
    QMouseEvent inTextUnits(event->type(), event->position() / *m_pageZoom, event->scenePosition(),
                            event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                            event->pointingDevice());
    inTextUnits.setTimestamp(event->timestamp());
    handle(&inTextUnits);
    event->setAccepted(inTextUnits.isAccepted());
}

void KWTokenTextView::mousePressEvent(QMouseEvent *zoomedEvent)
{
    handleMouse(zoomedEvent, [this](QMouseEvent *event) {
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
    });
}

void KWTokenTextView::mouseMoveEvent(QMouseEvent *zoomedEvent)
{
    handleMouse(zoomedEvent, [this](QMouseEvent *event) {
        trackMouseOverCells(event->position() + documentOffset());
        QTextEdit::mouseMoveEvent(event);
    });
}

void KWTokenTextView::mouseReleaseEvent(QMouseEvent *zoomedEvent)
{
    handleMouse(zoomedEvent, [this](QMouseEvent *event) { QTextEdit::mouseReleaseEvent(event); });
}

void KWTokenTextView::mouseDoubleClickEvent(QMouseEvent *zoomedEvent)
{
    handleMouse(zoomedEvent, [this](QMouseEvent *event) { QTextEdit::mouseDoubleClickEvent(event); });
}

template<class Drag, class Handle>
void KWTokenTextView::handleDrag(Drag *event, Handle handle)
{
    if (!m_pageZoom) {
        handle(event);
        return;
    }
    RepositionedDrag<Drag> inTextUnits(*event, event->position() / *m_pageZoom);
    handle(&inTextUnits);
    event->setDropAction(inTextUnits.dropAction());
    event->setAccepted(inTextUnits.isAccepted());
}

// Zoomed, the view draws the text itself, so it draws the place a drop
// would go too.
void KWTokenTextView::dragMoveEvent(QDragMoveEvent *zoomedEvent)
{
    handleDrag(zoomedEvent, [this](QDragMoveEvent *event) { QTextEdit::dragMoveEvent(event); });
    std::optional<int> caret;
    if (m_pageZoom && zoomedEvent->isAccepted())
        caret = document()->documentLayout()->hitTest(documentPoint(zoomedEvent->position()), Qt::FuzzyHit);
    if (caret != m_dropCaret) {
        m_dropCaret = caret;
        viewport()->update();
    }
}

void KWTokenTextView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTextEdit::dragLeaveEvent(event);
    m_dropCaret.reset();
    viewport()->update();
}

void KWTokenTextView::dropEvent(QDropEvent *zoomedEvent)
{
    m_dropCaret.reset();
    handleDrag(zoomedEvent, [this](QDropEvent *event) { QTextEdit::dropEvent(event); });
    viewport()->update();
}

void KWTokenTextView::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    restartCaretBlink();
}

void KWTokenTextView::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    restartCaretBlink();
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
    if (m_pageZoom) {
        // The text's own repaint requests count in its units, not the
        // view's pixels: a part asked for is the whole drawn again.
        if (event->rect() != viewport()->rect())
            viewport()->update();
    } else {
        QTextEdit::paintEvent(event);
    }
    QPainter painter(viewport());
    if (m_pageZoom) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(*m_pageZoom, *m_pageZoom);
    }
    painter.translate(-documentOffset());
    if (m_pageZoom)
        paintZoomed(painter);
    const TextRange selection = selectedRange();
    if (selection.length == 0)
        return;
    for (const TokenCellTracking::Cell cell : m_tracking.cells()) {
        const int position = m_tracking.positionOfCell(cell);
        const KWTokenTextAttachmentPointer attachment = TokenTextDocument::tokenAttachmentAt(document(), position);
        if (selection.contains(position) && attachment.get() == cell)
            KWTokenTextAttachmentCell::drawToken(&painter, attachment->token().get(), m_tracking.frameForCell(cell),
                                                 true, m_tracking.isMouseInCell(cell), m_tokenParams);
    }
}

void KWTokenTextView::paintZoomed(QPainter &painter)
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(documentOffset(), QSizeF(viewport()->size()) / *m_pageZoom);
    const QTextCursor cursor = textCursor();
    if (m_dropCaret)
        context.cursorPosition = *m_dropCaret;
    else if (m_caretShown && hasFocus() && !isReadOnly())
        context.cursorPosition = cursor.position();
    if (cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = cursor;
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections.append(selection);
    }
    document()->documentLayout()->draw(&painter, context);
}

void KWTokenTextView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    if (m_pageZoom)
        fitWrapWidthToZoom();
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

    if (!m_tracking.trackingRectForCell(cell.get()).contains(documentPoint(viewport()->mapFromGlobal(QCursor::pos()))))
        setMouseIn(false, cell.get());
    // The lozenge may have left the text while its menu was open: then there
    // is nothing to put the changed token in place of.
    const int index = TokenTextDocument::indexOfTokenTextAttachment(document(), cell.get());
    if (index != TokenNotFound && TokenArchive::archive(*edited) != TokenArchive::archive(original))
        insertToken(edited, {index, 1});
    viewport()->update();
}

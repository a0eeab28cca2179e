#include "elements/tokenviews/KWTokenTextAttachmentCell.h"

#include "elements/tokens/TokenLozengeGeometry.h"
#include "elements/tokenviews/KWTokenTextView.h"
#include "elements/tokenviews/TokenTextDocument.h"
#include "graphics/ColorAdditions.h"
#include "platform/text/TextConstants.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>

namespace {

struct LozengeColors
{
    QColor fill;
    QColor outline;
};

const LozengeColors SelectedColors{colorWith8BitRed(89, 139, 236, 1.0), colorWith8BitRed(89, 139, 236, 1.0)};
const LozengeColors MouseOverColors{colorWith8BitRed(187, 206, 241, 1.0), colorWith8BitRed(116, 153, 225, 1.0)};
const LozengeColors NormalColors{colorWith8BitRed(222, 231, 248, 1.0), colorWith8BitRed(168, 192, 236, 1.0)};

// The width lines have for text: a lozenge never grows past it. The
// document's margin is the root frame's.
qreal lineWidth(const QTextDocument *document)
{
    if (document->textWidth() <= 0)
        return 0;
    const QTextFrameFormat root = document->rootFrame()->frameFormat();
    return document->textWidth() - root.leftMargin() - root.rightMargin() - 2 * (root.padding() + root.border());
}

void drawArrow(QPainter *painter, const QRectF &frame)
{
    const QPainterPath arrow = TokenLozengeGeometry::popUpPathForCellFrame(frame);
    // A hairline of shadow under the white arrow lifts it off the lozenge.
    painter->fillPath(arrow.translated(0, 1), QColor(Qt::lightGray));
    painter->fillPath(arrow, Qt::white);
}

void drawTitle(QPainter *painter, const KWToken *token, const QRectF &frame, bool selected, const QVariantMap &params)
{
    AttributedString title = TokenLozengeGeometry::drawableStringForToken(token, TokenTextFor::UserInterface, params)
                                 .attributedStringTruncatedToWidth(TokenLozengeGeometry::titleWidthLimit(frame),
                                                                   QStringLiteral("..."), 1,
                                                                   AttributedString::Measure::OnScreen);
    if (title.isEmpty())
        return;
    painter->setFont(title.attributesAt(0).value(FontAttributeName).value<QFont>());
    painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    const QPointF origin = TokenLozengeGeometry::titleOrigin(frame);
    painter->drawText(QPointF(origin.x(), origin.y() + painter->fontMetrics().ascent()), title.string());
}

} // namespace

KWTokenTextAttachmentCell::KWTokenTextAttachmentCell(KWTokenTextView *view)
    : QObject(view)
    , m_view(view)
{
}

QSizeF KWTokenTextAttachmentCell::intrinsicSize(QTextDocument *document, int position, const QTextFormat &format)
{
    Q_UNUSED(position);
    if (format.toCharFormat().objectType() == TokenTextDocument::MarkerObjectType)
        return {0, 0};
    const KWTokenTextAttachmentPointer attachment = TokenTextDocument::tokenAttachmentOf(format);
    QSizeF size =
        TokenLozengeGeometry::cellSize(attachment ? attachment->token().get() : nullptr, m_view->tokenParams());
    if (const qreal available = lineWidth(document); available > 0)
        size.setWidth(std::min(size.width(), std::floor(available)));
    return size;
}

void KWTokenTextAttachmentCell::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document,
                                           int position, const QTextFormat &format)
{
    Q_UNUSED(document);
    const KWTokenTextAttachmentPointer attachment = TokenTextDocument::tokenAttachmentOf(format);
    if (!attachment)
        return;
    m_view->setTrackingRectForTokenCell(rect, attachment.get(), position);
    drawToken(painter, attachment->token().get(), rect, m_view->isPositionSelected(position),
              m_view->isMouseInCell(attachment.get()), m_view->tokenParams());
}

void KWTokenTextAttachmentCell::drawToken(QPainter *painter, const KWToken *token, const QRectF &frame, bool selected,
                                          bool mouseIn, const QVariantMap &params)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const LozengeColors &colors = selected ? SelectedColors : mouseIn ? MouseOverColors : NormalColors;
    painter->setPen(QPen(colors.outline, 1));
    painter->setBrush(colors.fill);
    painter->drawPath(TokenLozengeGeometry::lozengePath(frame));
    if (token && token->hasMenu() && mouseIn)
        drawArrow(painter, frame);
    drawTitle(painter, token, frame, selected, params);
    painter->restore();
}

#include "elements/tokenviews/AttributedTextDrawing.h"

#include "elements/tokenviews/TokenTextDocument.h"
#include "graphics/ScopedPainterState.h"
#include "platform/text/PageResolution.h"

#include <QPainter>
#include <QTextDocument>

#include <optional>

namespace {

// `width` wraps the text; none lays each paragraph on one line.
void drawDocument(QPainter &painter, const AttributedString &text, const QPointF &origin, std::optional<QSizeF> clip)
{
    QTextDocument document;
    setPageResolution(document);
    document.setDocumentMargin(0);
    TokenTextDocument::setText(&document, text);
    if (clip)
        document.setTextWidth(clip->width());
    // The document draws at the painter's origin.
    const ScopedPainterState state(painter);
    painter.translate(origin);
    document.drawContents(&painter, clip ? QRectF(QPointF(0, 0), *clip) : QRectF());
}

} // namespace

void drawAttributedStringInRect(QPainter &painter, const AttributedString &text, const QRectF &rect)
{
    if (!text.isEmpty() && !rect.isEmpty())
        drawDocument(painter, text, rect.topLeft(), rect.size());
}

void drawAttributedStringAtPoint(QPainter &painter, const AttributedString &text, const QPointF &origin)
{
    if (!text.isEmpty())
        drawDocument(painter, text, origin, std::nullopt);
}

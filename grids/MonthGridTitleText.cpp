#include "grids/MonthGridTitleText.h"

#include "elements/tokenviews/AttributedTextDrawing.h"
#include "elements/tokenviews/TokenTextDocument.h"
#include "platform/text/PageResolution.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

qreal MonthGridTitleText::heightInWidth(const AttributedString &text, qreal width)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    // The layout only reads the device's resolution.
    document.documentLayout()->setPaintDevice(const_cast<QPaintDevice *>(pageMeasuringDevice()));
    TokenTextDocument::setText(&document, text);
    document.setTextWidth(width);
    return document.size().height();
}

void MonthGridTitleText::drawInRect(QPainter &painter, const AttributedString &text, const QRectF &rect)
{
    drawAttributedStringInRect(painter, text, rect);
}

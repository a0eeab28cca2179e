/*
 * Paints a translucent card with a thin outline and the tooltip's text centred on it. Text and
 * measured size are read from the tooltip at each paint, so a new text needs just an update.
 */
#include "widgets/tooltip/KWToolTipView.h"

#include "elements/tokenviews/TokenTextDocument.h"
#include "graphics/ColorAdditions.h"
#include "widgets/tooltip/KWToolTip.h"

#include <QPainter>
#include <QTextDocument>

KWToolTipView::KWToolTipView(const KWToolTip &tooltip, QWidget *parent)
    : QWidget(parent)
    , m_tooltip(tooltip)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QColor KWToolTipView::fillColor()
{
    return colorWith8BitRed(255, 253, 201, 0.8);
}

void KWToolTipView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    // The fill leaves a one-pixel rim for the outline, whose pen runs half a pixel in.
    painter.fillRect(bounds.adjusted(1, 1, -1, -1), fillColor());
    painter.setPen(QPen(colorGrey8BitBrightness(153, 0.1), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));

    // Laid out at the screen's resolution, as it was measured.
    QTextDocument document;
    // The default margin would push the text off the centre computed from its measured size.
    document.setDocumentMargin(0);
    TokenTextDocument::setText(&document, m_tooltip.attributedString());
    const QSizeF text = m_tooltip.attributedStringSize();
    painter.translate(bounds.center() - QPointF(text.width() / 2, text.height() / 2));
    document.drawContents(&painter);
}

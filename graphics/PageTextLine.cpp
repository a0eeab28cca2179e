#include "graphics/PageTextLine.h"

#include "platform/text/PageResolution.h"

#include <QTextLayout>

void drawPageTextLine(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text,
                      const QFont &font)
{
    QTextLayout layout(text, font, pageMeasuringDevice());
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    layout.draw(&painter, rect.topLeft());
}

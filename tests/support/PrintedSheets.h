#pragma once

#include <QImage>
#include <QMarginsF>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

#include <poppler-qt6.h>

// The sheets a page prints over as page setup's question tells: the number
// it gives, or one where it gives none.
inline int sheetsToldByPageSetup(const QString &question)
{
    static const QRegularExpression told(QStringLiteral("each page prints over (\\d+) sheets"));
    const QRegularExpressionMatch match = told.match(question);
    return match.hasMatch() ? match.captured(1).toInt() : 1;
}

// Where a printed sheet has ink outside the part of its paper the printer
// prints on (`margins` in from its edges, a point to spare for smoothing);
// empty where it has none.
inline QString inkPastThePrintableArea(Poppler::Page &sheet, const QMarginsF &margins)
{
    const QImage printed = sheet.renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
    const QRect printable =
        QRectF(QPointF(0, 0), sheet.pageSizeF()).marginsRemoved(margins).adjusted(-1, -1, 1, 1).toAlignedRect();
    for (int y = 0; y < printed.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(printed.constScanLine(y));
        const bool inside = y >= printable.top() && y <= printable.bottom();
        for (int x = 0; x < printed.width(); ++x) {
            // Within the printable rows only the margins at either side.
            if (inside && x == printable.left())
                x = printable.right() + 1;
            if (x < printed.width() && qGray(line[x]) < 250)
                return QStringLiteral("ink at %1, %2").arg(x).arg(y);
        }
    }
    return {};
}

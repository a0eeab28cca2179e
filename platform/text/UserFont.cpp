#include "platform/text/UserFont.h"

#include <QFontDatabase>

QFont userFontOfSize(qreal pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    return font;
}

/*
 * Both fonts come from one helper, which starts from the platform's general font and changes its
 * size only for a positive `pointSize`.
 */
#include "platform/text/UserFont.h"

#include <QFontDatabase>

namespace {

QFont generalFontOfSize(qreal pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    return font;
}

} // namespace

QFont userFontOfSize(qreal pointSize)
{
    return generalFontOfSize(pointSize);
}

QFont systemFontOfSize(qreal pointSize)
{
    return generalFontOfSize(pointSize);
}

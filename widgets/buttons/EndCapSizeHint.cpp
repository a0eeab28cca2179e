#include "widgets/buttons/EndCapSizeHint.h"

#include "widgets/buttons/KWEndCapButtonCell.h"

#include <QFontMetrics>

#include <cmath>

namespace {

// Air above and below a title on a control without pictures.
constexpr int TitleMargin = 3;

} // namespace

QSize endCapSizeHint(const QSizeF &capsSize, const QFont &font, const QString &title)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(title) + int(2 * KWEndCapButtonCell::TitleInset);
    const int height = metrics.height() + 2 * TitleMargin;
    return {qMax(width, int(std::ceil(capsSize.width()))), qMax(height, int(std::ceil(capsSize.height())))};
}

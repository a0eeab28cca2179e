/*
 * Turns sizes and margins into localized text. Each length goes through the shared units
 * formatter, and the resulting strings fill a localized format in the order given.
 */
#include "document/printing/PaperDescriptions.h"

#include "document/printing/PrintingConstants.h"
#include "elements/units/UnitsFormatter.h"
#include "platform/strings/StringFormat.h"

namespace {

QString describe(const QString &formatKey, std::initializer_list<double> lengths)
{
    const UnitsFormatter &units = UnitsFormatter::defaultUnitsFormatter();
    QVariantList texts;
    for (const double length : lengths)
        texts.append(units.stringForLength(length));
    return stringWithFormat(ovString(formatKey), texts);
}

} // namespace

QString paperSizeDescriptionWithSize(const QSizeF &size)
{
    return describe(PaperSizeDescriptionFormat, {size.width(), size.height()});
}

QString marginsDescription(const QMargins &margins)
{
    // The values go in as left, right, top, bottom, not in the left, top, right, bottom order of
    // QMargins.
    return describe(MarginsDescriptionFormat, {double(margins.left()), double(margins.right()),
                                               double(margins.top()), double(margins.bottom())});
}

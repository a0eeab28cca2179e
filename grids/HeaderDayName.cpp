#include "grids/HeaderDayName.h"

#include "grids/text/CalendarElementTitleDisplay.h"
#include "platform/text/PageResolution.h"
#include "platform/text/TextConstants.h"

#include <QFontMetricsF>
#include <QLocale>

#include <algorithm>

namespace {

constexpr int DaysPerWeek = 7;

bool fitsIn(const AttributedString::Attributes &look, const QString &text, qreal width)
{
    const QVariant font = look.value(FontAttributeName);
    const QFontMetricsF metrics(font.typeId() == QMetaType::QFont ? font.value<QFont>()
                                                                  : CalendarElementTitleDisplay::defaultFont(),
                                pageMeasuringDevice());
    return metrics.horizontalAdvance(text) <= width;
}

// The locale's name of the day in `format`; the grid's own name for a day
// the locale cannot name.
QString localeName(const HeaderDayName &cell, QLocale::FormatType format)
{
    if (cell.dayOfWeek < 0 || cell.dayOfWeek >= DaysPerWeek)
        return cell.name.string();
    // The locale counts Monday as 1 and Sunday as 7.
    const QString name = QLocale().standaloneDayName(cell.dayOfWeek == 0 ? DaysPerWeek : cell.dayOfWeek, format);
    return name.isEmpty() ? cell.name.string() : name;
}

// Whether the grid's name of the day is one the locale gives for it: names
// of the user's own, perhaps in another language, are not swapped for the
// locale's.
bool isLocaleName(const HeaderDayName &cell)
{
    if (cell.dayOfWeek < 0 || cell.dayOfWeek >= DaysPerWeek)
        return false;
    const QLocale locale;
    const int day = cell.dayOfWeek == 0 ? DaysPerWeek : cell.dayOfWeek;
    for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat})
        if (cell.name.string() == locale.standaloneDayName(day, format) || cell.name.string() == locale.dayName(day, format))
            return true;
    return false;
}

} // namespace

QList<AttributedString> headerDayNames(const QList<HeaderDayName> &cells)
{
    const auto look = [](const HeaderDayName &cell) {
        return cell.name.isEmpty() ? AttributedString::Attributes() : cell.name.attributesAt(0);
    };
    const auto allFit = [&](const auto &textOf) {
        return std::all_of(cells.cbegin(), cells.cend(),
                           [&](const HeaderDayName &cell) { return fitsIn(look(cell), textOf(cell), cell.width); });
    };
    QList<AttributedString> shown;
    if (allFit([](const HeaderDayName &cell) { return cell.name.string(); })
        || !std::all_of(cells.cbegin(), cells.cend(), isLocaleName)) {
        for (const HeaderDayName &cell : cells)
            shown.append(cell.name);
        return shown;
    }
    const auto abbreviated = [](const HeaderDayName &cell) { return localeName(cell, QLocale::ShortFormat); };
    const auto narrow = [](const HeaderDayName &cell) { return localeName(cell, QLocale::NarrowFormat); };
    const bool abbreviatedFit = allFit(abbreviated);
    for (const HeaderDayName &cell : cells)
        shown.append(cell.name.isEmpty() ? cell.name
                                         : AttributedString(abbreviatedFit ? abbreviated(cell) : narrow(cell), look(cell)));
    return shown;
}

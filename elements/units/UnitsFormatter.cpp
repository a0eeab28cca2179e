#include "elements/units/UnitsFormatter.h"

#include "platform/strings/LocalizedString.h"
#include "platform/values/VariantKinds.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct UnitTexts
{
    const char *positiveFormat;
    const char *negativeFormat;
    const char *word;
};

// The unit words are matched in this order.
constexpr LengthUnit TypedUnits[] = {LengthUnit::Inches, LengthUnit::Centimeters, LengthUnit::Points};

UnitTexts textsOf(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Inches:
        return {"InchesPostitiveFormat", "InchesNegativeFormat", "InchesSuffix"};
    case LengthUnit::Centimeters:
        return {"CentimetersPostitiveFormat", "CentimetersNegativeFormat", "CentimeterSuffix"};
    case LengthUnit::Points:
        break;
    }
    return {"PointsPostitiveFormat", "PointsNegativeFormat", "PointsSuffix"};
}

// A format pattern: literal text around one number written with '0' and '#'
// digits and a '.' before the decimals ("-0.00 in").
struct NumberPattern
{
    explicit NumberPattern(const QString &pattern)
    {
        const auto isNumberChar = [](QChar c) {
            return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
        };
        const qsizetype start = std::find_if(pattern.begin(), pattern.end(), isNumberChar) - pattern.begin();
        qsizetype end = start;
        while (end < pattern.size() && isNumberChar(pattern[end]))
            ++end;
        prefix = pattern.left(start);
        suffix = pattern.mid(end);
        const qsizetype point = pattern.indexOf(QLatin1Char('.'), start);
        decimals = point >= 0 && point < end ? int(end - point - 1) : 0;
    }

    QString prefix;
    QString suffix;
    int decimals = 0;
};

QLocale userLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Scans a number at the start of `text` (after white space) in the locale's
// form or the C form; what follows it is left in `text`.
std::optional<double> scanNumber(QStringView &text, const QLocale &locale)
{
    text = text.trimmed();
    qsizetype at = 0;
    QString number;
    if (at < text.size()) {
        const QChar sign = text[at];
        if (sign == QLatin1Char('-') || sign == QChar(0x2212) || locale.negativeSign() == sign) {
            number += QLatin1Char('-');
            ++at;
        } else if (sign == QLatin1Char('+') || locale.positiveSign() == sign) {
            ++at;
        }
    }
    const auto scanDigits = [&] {
        qsizetype digits = 0;
        for (; at < text.size() && text[at].isDigit(); ++at, ++digits)
            number += QChar(u'0' + text[at].digitValue());
        return digits;
    };
    qsizetype digits = scanDigits();
    if (at < text.size() && (text[at] == QLatin1Char('.') || locale.decimalPoint() == text[at])) {
        ++at;
        number += QLatin1Char('.');
        digits += scanDigits();
    }
    if (digits == 0)
        return std::nullopt;
    text = text.mid(at).trimmed();
    return number.toDouble();
}

} // namespace

QString UnitsFormatter::unitWord(LengthUnit unit)
{
    return ovString(QString::fromLatin1(textsOf(unit).word));
}

const UnitsFormatter &UnitsFormatter::defaultUnitsFormatter()
{
    static const UnitsFormatter formatter;
    return formatter;
}

QString UnitsFormatter::stringForLength(double points) const
{
    const LengthUnit unit = displayUnit();
    return format(transformUnitsValue(float(points), LengthUnit::Points, unit), unit);
}

QString UnitsFormatter::stringForObjectValue(const QVariant &value) const
{
    if (!isIntegerVariant(value) && !isRealVariant(value))
        return {};
    return format(value.toFloat(), displayUnit());
}

QString UnitsFormatter::format(float value, LengthUnit unit) const
{
    const UnitTexts texts = textsOf(unit);
    const NumberPattern positive(ovString(QString::fromLatin1(texts.positiveFormat)));
    const double scale = std::pow(10.0, positive.decimals);
    const double rounded = std::round(double(value) * scale) / scale;
    const NumberPattern pattern = rounded < 0 ? NumberPattern(ovString(QString::fromLatin1(texts.negativeFormat)))
                                              : positive;
    return pattern.prefix + userLocale().toString(std::abs(rounded), 'f', pattern.decimals) + pattern.suffix;
}

std::optional<float> UnitsFormatter::valueForString(const QString &text) const
{
    const LengthUnit unit = displayUnit();
    const QLocale locale = userLocale();
    QStringView rest(text);
    const std::optional<double> number = scanNumber(rest, locale);
    if (!number)
        return std::nullopt;
    float value = float(*number);
    if (!rest.isEmpty()) {
        const qsizetype wordEnd =
            std::find_if(rest.begin(), rest.end(), [](QChar c) { return !c.isLetterOrNumber(); }) - rest.begin();
        const QStringView word = rest.left(wordEnd);
        const auto typed = std::find_if(std::begin(TypedUnits), std::end(TypedUnits), [&](LengthUnit candidate) {
            return !word.isEmpty()
                && word.compare(unitWord(candidate), Qt::CaseInsensitive) == 0;
        });
        if (typed == std::end(TypedUnits))
            return std::nullopt;
        value = transformUnitsValue(value, *typed, unit);
    }
    const float lowest = transformUnitsValue(m_minimum.value_or(std::numeric_limits<float>::lowest()), LengthUnit::Points, unit);
    const float highest = transformUnitsValue(m_maximum.value_or(std::numeric_limits<float>::max()), LengthUnit::Points, unit);
    return std::clamp(value, std::min(lowest, highest), highest);
}

#pragma once

#include "elements/items/LengthFormatter.h"
#include "elements/units/LengthUnit.h"

#include <QString>
#include <QVariant>

#include <optional>

// Writes and reads lengths in the unit of the "DisplayUnits" setting, in the
// user's locale: the unit's own format (two decimals for inches and
// centimetres, one for points, with the unit word) and, typed, a number in
// the locale's form or the C form ("2,5" or "2.5" where the comma is the
// decimal separator), optionally followed by a unit word in any case ("5 cm"
// while the setting says inches). It always follows the setting as it is now.
//
// A field bound through "UnitsVT" shows the bound value with
// stringForObjectValue() and hands what the user typed to valueForString();
// when that refuses, the field shows the model's value again and writes
// nothing. Drags and paper descriptions write lengths in points with
// stringForLength() of the default formatter.
class UnitsFormatter : public LengthFormatter
{
public:
    static const UnitsFormatter &defaultUnitsFormatter();

    // A length in points, converted to the display unit and written.
    QString stringForLength(double points) const override;
    // A length already in the display unit (as "UnitsVT" gives it) written;
    // an empty string for anything but a number.
    QString stringForObjectValue(const QVariant &value) const;
    // What the user typed as a length in the display unit, clamped to the
    // range; nothing when it is no length: empty, not starting with a number,
    // or with a word that is no unit. Text after the unit word is ignored.
    std::optional<float> valueForString(const QString &text) const;

    // The word of a unit as lengths are written and typed with it ("in"), for
    // labels that name the display unit.
    static QString unitWord(LengthUnit unit);

    // The range typed lengths are clamped to, in points; none by default.
    void setMinimum(std::optional<float> points) { m_minimum = points; }
    void setMaximum(std::optional<float> points) { m_maximum = points; }

private:
    QString format(float value, LengthUnit unit) const;

    std::optional<float> m_minimum;
    std::optional<float> m_maximum;
};

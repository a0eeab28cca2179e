#include "model/EventFactoryLook.h"

#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "platform/archive/Archive.h"
#include "platform/settings/UserSettings.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const int RoundedRectangleShape = 1;
const float FactoryCornerRadius = 0.08f;
const float FactoryFrameThickness = 1.0f;

template<class Value, class Setter>
void setWhereDifferent(DisplayStyle &style, Value (DisplayStyle::*current)() const, Setter set, const Value &wanted)
{
    if ((style.*current)() != wanted)
        (style.*set)(wanted);
}

QByteArray archived(const QColor &color)
{
    return Archive::encode(QVariant(color)).value_or(QByteArray());
}

void storeColor(DisplayStyle &style, const ArchivedAttribute<DisplayStyle, QColor> &row, const QColor &color,
                const QByteArray &data)
{
    style.setPrimitiveValue(row.stored(), data);
    style.setDecodedCache(QVariant(color), row);
}

} // namespace

EventFactoryLook EventFactoryLook::fromColor(const QColor &color)
{
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::black);
    float hue = 0;
    float saturation = 0;
    float brightness = 0;
    float alpha = 1;
    rgb.getHsvF(&hue, &saturation, &brightness, &alpha);
    // Grey has no hue; any hue keeps it grey at saturation 0.
    hue = std::max(hue, 0.0f);
    EventFactoryLook look;
    look.fillColor = QColor::fromHsvF(hue, std::max(0.0f, saturation - 0.24f), std::min(1.0f, brightness + 0.3f), alpha);
    // A nearly grey colour stays grey at the deep end instead of turning tinted.
    const float endSaturation = saturation > 0.04f ? std::min(1.0f, saturation + 0.2f) : 0.0f;
    look.fillEndColor = QColor::fromHsvF(hue, endSaturation, std::max(0.0f, brightness - 0.045f), alpha);
    look.frameColor = color;
    look.fillColorData = archived(look.fillColor);
    look.fillEndColorData = archived(look.fillEndColor);
    look.frameColorData = archived(look.frameColor);
    return look;
}

EventFactoryLook EventFactoryLook::fromSettings()
{
    // Every new event asks, twice; the colour seldom changes. Its stored form
    // is compared, so that the colour is decoded only when that changed.
    thread_local std::optional<std::pair<QByteArray, EventFactoryLook>> last;
    const UserSettings &settings = UserSettings::standard();
    const QByteArray stored = settings.dataForKey(OVNewEventsColor);
    if (!last || last->first != stored)
        last.emplace(stored, fromColor(settings.colorForKey(OVNewEventsColor)));
    return last->second;
}

void EventFactoryLook::applyTo(DisplayStyle &style) const
{
    setWhereDifferent(style, &DisplayStyle::fillMode, &DisplayStyle::setFillMode, int(DisplayStyle::GradientFill));
    setWhereDifferent(style, &DisplayStyle::fillColor, &DisplayStyle::setFillColor, fillColor);
    setWhereDifferent(style, &DisplayStyle::fillEndColor, &DisplayStyle::setFillEndColor, fillEndColor);
    // The shape first: a new shape resets the corner radius.
    setWhereDifferent(style, &DisplayStyle::shape, &DisplayStyle::setShape, RoundedRectangleShape);
    setWhereDifferent(style, &DisplayStyle::frameColor, &DisplayStyle::setFrameColor, frameColor);
    setWhereDifferent(style, &DisplayStyle::frameThickness, &DisplayStyle::setFrameThickness, FactoryFrameThickness);
    setWhereDifferent(style, &DisplayStyle::shapeParam1, &DisplayStyle::setShapeParam1, FactoryCornerRadius);
}

void EventFactoryLook::startNewStyle(DisplayStyle &style) const
{
    // While the look stays, every new style starts with the same values:
    // the first one's are kept, and the others share them until changed.
    struct Started
    {
        QByteArray fillColorData;
        QByteArray fillEndColorData;
        QByteArray frameColorData;
        ManagedObject::StartingValues values;
    };
    thread_local std::optional<Started> started;
    if (started && started->fillColorData == fillColorData && started->fillEndColorData == fillEndColorData
        && started->frameColorData == frameColorData && style.startWithValues(started->values))
        return;
    storeLook(style);
    started.emplace();
    started->fillColorData = fillColorData;
    started->fillEndColorData = fillEndColorData;
    started->frameColorData = frameColorData;
    style.keepStartingValues(started->values);
}

void EventFactoryLook::storeLook(DisplayStyle &style) const
{
    const DisplayStyle::Attributes &keys = DisplayStyle::keys();
    // The seven values below and the decoded caches of the three colours,
    // room made at once rather than value by value.
    constexpr int LookValues = 10;
    style.reserveAttributeValues(LookValues);
    style.setPrimitiveValue(keys.fillMode, int(DisplayStyle::GradientFill));
    storeColor(style, keys.fillColor, fillColor, fillColorData);
    storeColor(style, keys.fillEndColor, fillEndColor, fillEndColorData);
    style.setPrimitiveValue(keys.shape, RoundedRectangleShape);
    storeColor(style, keys.frameColor, frameColor, frameColorData);
    style.setPrimitiveValue(keys.frameThickness, FactoryFrameThickness);
    style.setPrimitiveValue(keys.shapeParam1, FactoryCornerRadius);
}

#include "model/EventFactoryLook.h"

#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "platform/settings/UserSettings.h"

#include <algorithm>

namespace {

const int RoundedRectangleShape = 1;
const float FactoryCornerRadius = 0.08f;
const float FactoryFrameThickness = 1.0f;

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
    return look;
}

EventFactoryLook EventFactoryLook::fromSettings()
{
    return fromColor(UserSettings::standard().colorForKey(OVNewEventsColor));
}

void EventFactoryLook::applyTo(DisplayStyle &style) const
{
    style.setFillMode(DisplayStyle::GradientFill);
    style.setFillColor(fillColor);
    style.setFillEndColor(fillEndColor);
    style.setShape(RoundedRectangleShape);
    style.setFrameColor(frameColor);
    style.setFrameThickness(FactoryFrameThickness);
    style.setShapeParam1(FactoryCornerRadius);
}

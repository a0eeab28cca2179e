/*
 * Builds two ready-made sliders for panes. Each is a BoundSlider holding two bindings of one key,
 * a text format and the document controller. The caller's `bind` decides which object the key
 * belongs to, so the same functions serve any pane.
 */
#include "panels/PanelSliders.h"

#include "panels/BoundSlider.h"
#include "platform/bindings/BoundValue.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

namespace {

BoundSlider::Format formatWith(const char *key)
{
    // The format is looked up once, when the slider is made, and the lambda keeps the result, so
    // `key` is not needed afterwards.
    return [format = ovString(QLatin1String(key))](const QVariant &value) {
        return stringWithFormat(format, {value.toDouble()});
    };
}

} // namespace

BoundSlider *makeOpacitySlider(const BindPaneKey &bind, PanelActiveDocumentController &activeDocument,
                               QWidget *parent)
{
    const QString alpha = QStringLiteral("alpha");
    const BindingOptions percent{.valueTransformerName = QStringLiteral("NormalizedPercentageVT")};
    auto *slider = new BoundSlider(0, 100, bind(alpha, percent), bind(alpha, percent),
                                   formatWith("InfoPercentageFormatString"), activeDocument, parent);
    slider->setObjectName(QStringLiteral("opacity"));
    slider->setPageStep(10);
    return slider;
}

BoundSlider *makeAngleSlider(const BindPaneKey &bind, PanelActiveDocumentController &activeDocument, QWidget *parent)
{
    const QString rotation = QStringLiteral("rotation");
    // Both bindings read "rotation" but through different transformers, so the position within -90
    // to 270 and the number in the tooltip may differ for one turn.
    auto *slider = new BoundSlider(-90, 270, bind(rotation, {.valueTransformerName = QStringLiteral("AngleSliderVT")}),
                                   bind(rotation, {.valueTransformerName = QStringLiteral("RotationRectifierVT")}),
                                   formatWith("InfoDisplayItemRotateFormatString"), activeDocument, parent);
    slider->setObjectName(QStringLiteral("angle"));
    slider->setPageStep(15);
    slider->setDoubleClickValue(0);
    return slider;
}

/*
 * Builds a form of controls, each bound to one key of the selected elements through
 * bindSelectedElements. The constructor does all the work: small lambdas join a key, a binding and
 * a control, then the finished controls go into the form row by row. From then on values pass
 * between controls and elements through the bindings alone, so no slot or refresh is needed here.
 * Most controls carry their key as object name.
 */
#include "panels/ElementDisplayTab.h"

#include "elements/items/DisplayItem.h"
#include "panels/BoundCheckBox.h"
#include "panels/BoundColorWell.h"
#include "panels/BoundFormats.h"
#include "panels/BoundPopUpButton.h"
#include "panels/BoundSlider.h"
#include "panels/BoundTextField.h"
#include "panels/ElementBindings.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/PanelLayouts.h"
#include "panels/PanelSliders.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace {

// Pairs each title with its position, so the order of `keys` decides the number behind each
// choice: for the fill keys none is 0, colour 1 and gradient 2. Moving or inserting a key changes
// what an existing number shows.
QList<QPair<QString, int>> choices(const QStringList &keys)
{
    QList<QPair<QString, int>> titled;
    for (int value = 0; value < keys.size(); ++value)
        titled.append({ovString(keys[value]), value});
    return titled;
}

// Puts two controls side by side as one form field. Adding them to the layout moves them from the
// tab to the new widget, which has no parent until the form takes it in.
QWidget *row(QWidget *first, QWidget *second)
{
    auto *both = new QWidget;
    auto *layout = new QHBoxLayout(both);
    // Without this the pair would sit indented against the rows that hold a single control.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch();
    return both;
}

} // namespace

ElementDisplayTab::ElementDisplayTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
{
    const KeyPathLink root(&activeDocument);
    // Holds its own copy of the link. It is also passed to makeOpacitySlider, which binds through
    // it like the controls made here.
    const auto bind = [root](const QString &key, const BindingOptions &options = {}) {
        return bindSelectedElements(root, key, options);
    };
    // Used by the length fields only; angles, colours and modes are bound without a transformer.
    const BindingOptions units{.valueTransformerName = QStringLiteral("UnitsVT")};
    const auto lengthField = [&](const char *key, const BoundTextField::Parse &parse) {
        auto *field = new BoundTextField(bind(QLatin1String(key), units), formatLength, parse, this);
        field->setObjectName(QLatin1String(key));
        return field;
    };
    const auto colorWell = [&](const char *key) {
        auto *well = new BoundColorWell(bind(QLatin1String(key)), activeDocument, true, this);
        well->setObjectName(QLatin1String(key));
        return well;
    };

    m_fillMode = new BoundPopUpButton(bind(QStringLiteral("fillMode")),
                                      choices({QStringLiteral("InspectorFillNone"), QStringLiteral("InspectorFillColor"),
                                               QStringLiteral("InspectorFillGradient")}),
                                      this);
    m_fillMode->setObjectName(QStringLiteral("fillMode"));
    m_fillColor = colorWell("fillColor");
    m_fillEndColor = colorWell("fillEndColor");
    m_fillAngle = new BoundTextField(bind(QStringLiteral("fillAngle")), formatAngle, parseAngle, this);
    m_fillAngle->setObjectName(QStringLiteral("fillAngle"));
    // The positions run from 0 for the rectangle to 6 for the circle, and must match the numbers
    // the elements use for their frame modes.
    m_frameMode = new BoundPopUpButton(
        bind(QStringLiteral("frameMode")),
        choices({QStringLiteral("InspectorFrameRectangle"), QStringLiteral("InspectorFrameRoundedRectangle"),
                 QStringLiteral("InspectorFrameOval"), QStringLiteral("InspectorFrameStar"),
                 QStringLiteral("InspectorFrameHeart"), QStringLiteral("InspectorFrameDiamond"),
                 QStringLiteral("InspectorFrameCircle")}),
        this);
    m_frameMode->setObjectName(QStringLiteral("frameMode"));
    m_frameColor = colorWell("frameColor");
    m_frameThickness = lengthField("frameThickness", parseNonNegativeLength);
    m_cornerRadius = lengthField("cornerRadius", parseNonNegativeLength);
    m_shadow = new BoundCheckBox(ovString(QStringLiteral("InspectorElementShadow")), bind(QStringLiteral("shadowEnabled")),
                                 this);
    m_shadow->setObjectName(QStringLiteral("shadowEnabled"));
    m_shadowColor = colorWell("shadowColor");
    m_shadowBlur = lengthField("shadowBlur", parseNonNegativeLength);
    // An offset may point either way, so it is read with parseLength, unlike the blur, thickness
    // and radius, which go through parseNonNegativeLength.
    m_shadowXOffset = lengthField("shadowXOffset", parseLength);
    m_shadowYOffset = lengthField("shadowYOffset", parseLength);
    m_opacity = makeOpacitySlider(bind, activeDocument, this);

    auto *form = new QFormLayout(this);
    form->setContentsMargins(12, 12, 12, 4);
    form->addRow(ovString(QStringLiteral("InspectorElementFill")), m_fillMode);
    form->addRow(ovString(QStringLiteral("InspectorElementFillColors")), row(m_fillColor, m_fillEndColor));
    form->addRow(ovString(QStringLiteral("InspectorElementFillAngle")), m_fillAngle);
    // Comes after the angle field's addRow, since the helper works on a row that is already in the
    // form. The number it is given must be the one the pop-up has for gradient.
    showRowWhileFillIsGradient(*form, m_fillAngle, *m_fillMode, DisplayItem::GradientFill);
    form->addRow(ovString(QStringLiteral("InspectorElementFrame")), m_frameMode);
    form->addRow(ovString(QStringLiteral("InspectorElementFrameColor")), m_frameColor);
    form->addRow(ovString(QStringLiteral("InspectorElementFrameThickness")), m_frameThickness);
    form->addRow(ovString(QStringLiteral("InspectorElementCornerRadius")), m_cornerRadius);
    // No label here: the check box carries its own title.
    form->addRow(QString(), row(m_shadow, m_shadowColor));
    form->addRow(ovString(QStringLiteral("InspectorElementShadowBlur")), m_shadowBlur);
    form->addRow(ovString(QStringLiteral("InspectorElementShadowXOffset")), m_shadowXOffset);
    form->addRow(ovString(QStringLiteral("InspectorElementShadowYOffset")), m_shadowYOffset);
    form->addRow(ovString(QStringLiteral("InspectorElementOpacity")), m_opacity);
}

ElementDisplayTab::~ElementDisplayTab() = default;

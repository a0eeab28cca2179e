/*
 * Builds the controls for a grid part's fill and picture and lays them out in one form. Every
 * bound value starts from the target's styles and is reached by a key path, so edits travel
 * through the bindings; the one setter supplied here is the callback that gives a style its
 * picture name. After construction only row visibility is left to manage: the angle row is tied to
 * the fill mode pop-up, and the preview row follows the preview's fillChanged signal.
 */
#include "panels/DayBackgroundTab.h"

#include "model/DisplayStyle.h"
#include "panels/GridPartLabel.h"
#include "panels/PanelLayouts.h"
#include "panels/BoundCheckBox.h"
#include "panels/BoundColorWell.h"
#include "panels/BoundFormats.h"
#include "panels/BoundPopUpButton.h"
#include "panels/BoundTextField.h"
#include "panels/DayFillPreview.h"
#include "panels/GridPartTarget.h"
#include "panels/PictureWell.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>
#include <QHBoxLayout>

DayBackgroundTab::DayBackgroundTab(PanelActiveDocumentController &activeDocument, GridPartTarget &target,
                                   QWidget *parent)
    : QWidget(parent)
{
    const KeyPathLink styles(&target.targetStyles());
    // The link is captured by copy, and each call makes a separate bound value for the control
    // that receives it.
    const auto bind = [styles](const QString &path) { return bindValue(styles, path); };
    // The key serves twice, as the last step of the path and as the object name: "fillColor" binds
    // selection.fillColor and names the well fillColor. Renaming a key therefore renames the
    // widget too.
    const auto colorWell = [&](const char *key) {
        auto *well = new BoundColorWell(bind(QStringLiteral("selection.") + QLatin1String(key)), activeDocument, true, this);
        well->setObjectName(QLatin1String(key));
        return well;
    };

    m_fillMode = new BoundPopUpButton(bind(QStringLiteral("selection.fillMode")),
                                      {{ovString(QStringLiteral("InspectorFillNone")), DisplayStyle::NoFill},
                                       {ovString(QStringLiteral("InspectorFillColor")), DisplayStyle::SolidFill},
                                       {ovString(QStringLiteral("InspectorFillGradient")), DisplayStyle::GradientFill}},
                                      this);
    m_fillMode->setObjectName(QStringLiteral("dayFillMode"));
    m_fillColor = colorWell("fillColor");
    m_fillEndColor = colorWell("fillEndColor");
    m_fillAngle = new BoundTextField(bind(QStringLiteral("selection.fillAngle")), formatAngle, parseAngle, this);
    m_fillAngle->setObjectName(QStringLiteral("fillAngle"));
    m_preview = new DayFillPreview(target, this);

    const QString picture = QStringLiteral(".calendarImage");
    // The picture is bound both through the selection and through the list of selected objects.
    // The third argument pairs the owners with a way to store a picture name on one of them.
    m_well = new PictureWell(bind(QStringLiteral("selection") + picture),
                             bind(QStringLiteral("selectedObjects") + picture),
                             {bind(QStringLiteral("selectedObjects")),
                              [](ManagedObject &owner, const QString &name) {
                                  // Owners arrive as plain managed objects; one that is not a
                                  // DisplayStyle is passed over without an error.
                                  if (auto *style = dynamic_cast<DisplayStyle *>(&owner))
                                      style->setPictureName(name);
                              }},
                             activeDocument, this);
    m_well->setObjectName(QStringLiteral("picture"));
    // Made in the order they are drawn, which Tab follows.
    QWidget *sourceButtons = m_well->makeSourceButtons(this);
    m_inShape = new BoundCheckBox(ovString(QStringLiteral("DayPictureInShape")),
                                  bind(QStringLiteral("selection.imageDrawsInShape")), this);
    m_inShape->setObjectName(QStringLiteral("imageDrawsInShape"));

    auto *colors = new QHBoxLayout;
    colors->setContentsMargins(0, 0, 0, 0);
    colors->addWidget(m_fillColor);
    colors->addWidget(m_fillEndColor);
    // The stretch takes the spare width, which keeps the two wells together at the leading edge.
    colors->addStretch();
    QFormLayout *form = makePanelForm(this);
    form->addRow(new GridPartLabel(target, this));
    form->addRow(ovString(QStringLiteral("InspectorElementFill")), m_fillMode);
    form->addRow(ovString(QStringLiteral("InspectorElementFillColors")), colors);
    form->addRow(ovString(QStringLiteral("InspectorElementFillAngle")), m_fillAngle);
    showRowWhileFillIsGradient(*form, m_fillAngle, *m_fillMode, DisplayStyle::GradientFill);
    form->addRow(ovString(QStringLiteral("InspectorElementFillPreview")), m_preview);
    form->addRow(ovString(QStringLiteral("InspectorElementPicture")), m_well);
    form->addRow(QString(), sourceButtons);
    form->addRow(QString(), m_inShape);
    // Without a fill to show, the preview would pass for an empty field.
    const auto showPreview = [this, form] { form->setRowVisible(m_preview, m_preview->showsVisibleFill()); };
    // The preview watches its values whether or not its row is visible, so a hidden row can come
    // back when a fill is chosen.
    connect(m_preview, &DayFillPreview::fillChanged, this, showPreview);
    // The signal reports changes only, so the first state is set by hand, once the row exists.
    showPreview();
}

DayBackgroundTab::~DayBackgroundTab() = default;

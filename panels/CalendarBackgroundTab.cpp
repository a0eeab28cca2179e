/*
 * Builds the form for the current layout's background. Each control is created with its own
 * binding to a key of that layout and then placed in a row; from then on values pass between
 * control and model through the bindings. The tab itself keeps no state but pointers to the
 * controls, which are its children and are deleted with it.
 */
#include "panels/CalendarBackgroundTab.h"

#include "document/LayoutBackground.h"
#include "panels/BoundColorWell.h"
#include "panels/BoundFormats.h"
#include "panels/BoundPopUpButton.h"
#include "panels/BoundTextField.h"
#include "panels/CalendarBindings.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/PanelLayouts.h"
#include "panels/PictureModeChoices.h"
#include "panels/PictureWell.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>

CalendarBackgroundTab::CalendarBackgroundTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
{
    const KeyPathLink root(&activeDocument);
    // Pairs a localized title with the mode as an int, the form in which the pop-up takes its
    // choices.
    const auto choice = [](const char *key, LayoutBackground::ColorMode mode) {
        return QPair<QString, int>(ovString(QLatin1String(key)), int(mode));
    };
    m_fill = new BoundPopUpButton(bindCurrentLayoutKey(root, QStringLiteral("backgroundColorMode")),
                                  {choice("InspectorLayoutFillNone", LayoutBackground::NoColor),
                                   choice("InspectorLayoutFillColor", LayoutBackground::SolidColor),
                                   choice("InspectorLayoutFillGradient", LayoutBackground::GradientColor)},
                                  this);
    // Object names follow the bound keys, so a control can be found by what it edits; the picture
    // mode uses just the last part of its path.
    m_fill->setObjectName(QStringLiteral("backgroundColorMode"));
    m_color = new BoundColorWell(bindCurrentLayoutKey(root, QStringLiteral("backgroundColor")), activeDocument, true,
                                 this);
    m_color->setObjectName(QStringLiteral("backgroundColor"));
    m_endColor = new BoundColorWell(bindCurrentLayoutKey(root, QStringLiteral("backgroundEndColor")), activeDocument,
                                    true, this);
    m_endColor->setObjectName(QStringLiteral("backgroundEndColor"));
    m_angle = new BoundTextField(bindCurrentLayoutKey(root, QStringLiteral("backgroundColorAngle")), formatAngle,
                                 parseAngle, this);
    m_angle->setObjectName(QStringLiteral("backgroundColorAngle"));
    const QString picture = QStringLiteral("backgroundImage");
    // The well takes two bindings of the same key. Each call gives a unique_ptr with a single
    // owner, so one result could not serve for both.
    m_picture = new PictureWell(bindCurrentLayoutKey(root, picture), bindCurrentLayoutKey(root, picture),
                                activeDocument, this);
    m_picture->setObjectName(picture);
    // The mode is a key of the picture, not of the layout: the path below currentLayout is
    // backgroundImage.imageMode.
    m_pictureMode = new BoundPopUpButton(bindCurrentLayoutKey(root, picture + QStringLiteral(".imageMode")),
                                         pictureModeChoices(), this);
    m_pictureMode->setObjectName(QStringLiteral("imageMode"));

    auto *form = new QFormLayout(this);
    form->setContentsMargins(12, 12, 12, 4);
    form->addRow(ovString(QStringLiteral("InspectorLayoutFill")), m_fill);
    form->addRow(ovString(QStringLiteral("InspectorLayoutColor")), m_color);
    form->addRow(ovString(QStringLiteral("InspectorLayoutEndColor")), m_endColor);
    form->addRow(ovString(QStringLiteral("InspectorLayoutGradientAngle")), m_angle);
    // The angle's row is already in the form here, so it can be found by its field. Only this row
    // is passed; the end colour's row is not tied to the fill.
    showRowWhileFillIsGradient(*form, m_angle, *m_fill, LayoutBackground::GradientColor);
    form->addRow(ovString(QStringLiteral("InspectorLayoutPicture")), m_picture);
    form->addRow(QString(), m_picture->makeSourceButtons(this));
    form->addRow(ovString(QStringLiteral("InspectorLayoutPictureMode")), m_pictureMode);
}

CalendarBackgroundTab::~CalendarBackgroundTab() = default;

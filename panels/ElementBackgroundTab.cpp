/*
 * Builds the picture controls for the selected elements: a well, the source buttons the well
 * makes, and a pop-up for the picture's mode. All the work is in the constructor; afterwards the
 * bound values carry the edits.
 */
#include "panels/ElementBackgroundTab.h"

#include "panels/BoundPopUpButton.h"
#include "panels/ElementBindings.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/PictureModeChoices.h"
#include "panels/PictureWell.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>

ElementBackgroundTab::ElementBackgroundTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
{
    const KeyPathLink root(&activeDocument);
    const QString picture = QStringLiteral("backgroundImage");
    // The well takes the picture twice, once as the selected elements' shared value and once
    // through the list of selected objects.
    m_well = new PictureWell(
        bindSelectedElements(root, picture),
        bindValue(root, QStringLiteral("selection.displayItemArrayController.selectedObjects.") + picture),
        activeDocument, this);
    m_well->setObjectName(QStringLiteral("picture"));
    m_sources = m_well->makeSourceButtons(this);
    // The path continues through the picture, as backgroundImage.imageMode, so the mode is read
    // from the picture and not from the element.
    m_mode = new BoundPopUpButton(bindSelectedElements(root, picture + QStringLiteral(".imageMode")),
                                  pictureModeChoices(), this);
    m_mode->setObjectName(QStringLiteral("imageMode"));

    auto *form = new QFormLayout(this);
    form->setContentsMargins(12, 12, 12, 4);
    form->addRow(ovString(QStringLiteral("InspectorElementPicture")), m_well);
    form->addRow(QString(), m_sources);
    form->addRow(ovString(QStringLiteral("InspectorElementPictureMode")), m_mode);
}

ElementBackgroundTab::~ElementBackgroundTab() = default;

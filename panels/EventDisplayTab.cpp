/*
 * Builds the forms of two tabs and ties each control to the events selected in the active document
 * through key paths that start at the controller. The constructors do all the work: they make the
 * bound values, hand them to the controls and lay the rows out. After that, data runs between
 * control and events through those bound values, with nothing copied into the tabs. Each control
 * has its tab as parent, so Qt deletes it and the tabs keep plain pointers.
 */
#include "panels/EventDisplayTab.h"

#include "panels/BoundCheckBox.h"
#include "panels/BoundColorWell.h"
#include "panels/BoundFormats.h"
#include "panels/BoundTextField.h"
#include "panels/EventTitleLookControls.h"
#include "model/Event.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/PictureWell.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>

namespace {

// A key of the events selected in the active document.
std::unique_ptr<BoundValue> bindEvents(PanelActiveDocumentController &activeDocument, const char *key,
                                       const BindingOptions &options = {})
{
    // The path starts at the controller and not at a document, so one binding serves whichever
    // document the controller's selection leads to.
    return bindValue(KeyPathLink(&activeDocument),
                     QStringLiteral("selection.eventArrayController.selection.") + QLatin1String(key), options);
}

BoundTextField *lengthField(PanelActiveDocumentController &activeDocument, const char *key,
                            const BoundTextField::Parse &parse, QWidget *parent)
{
    // Length fields share one transformer and one formatter; only the parser differs, and it
    // decides what typed text is taken.
    auto *field = new BoundTextField(bindEvents(activeDocument, key, {.valueTransformerName = QStringLiteral("UnitsVT")}),
                                     formatLength, parse, parent);
    field->setObjectName(QLatin1String(key));
    return field;
}

} // namespace

// The shadow offsets use the plain length parser, while the blur uses the one for lengths that are
// not negative. The fields lie in the form in the same order as here.
EventDisplayTab::EventDisplayTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
    , m_titleLook(new EventTitleLookControls(activeDocument, this))
    , m_shadow(new BoundCheckBox(ovString(QStringLiteral("InspectorElementShadow")),
                                 bindEvents(activeDocument, "shadowEnabled"), this))
    , m_shadowColor(new BoundColorWell(bindEvents(activeDocument, "shadowColor"), activeDocument, true, this))
    , m_blur(lengthField(activeDocument, "shadowBlur", parseNonNegativeLength, this))
    , m_xOffset(lengthField(activeDocument, "shadowXOffset", parseLength, this))
    , m_yOffset(lengthField(activeDocument, "shadowYOffset", parseLength, this))
{
    m_shadow->setObjectName(QStringLiteral("shadowEnabled"));
    m_shadowColor->setObjectName(QStringLiteral("shadowColor"));
    auto *form = new QFormLayout(this);
    form->setContentsMargins(12, 12, 12, 4);
    form->addRow(m_titleLook);
    // The check box stands in the label column, so the colour well lines up with the fields below
    // it.
    form->addRow(m_shadow, m_shadowColor);
    form->addRow(ovString(QStringLiteral("InspectorElementShadowBlur")), m_blur);
    form->addRow(ovString(QStringLiteral("InspectorElementShadowXOffset")), m_xOffset);
    form->addRow(ovString(QStringLiteral("InspectorElementShadowYOffset")), m_yOffset);
}

EventDisplayTab::~EventDisplayTab() = default;

EventImageTab::EventImageTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
{
    const KeyPathLink root(&activeDocument);
    const QString events = QStringLiteral("selection.eventArrayController.");
    const QString picture = QStringLiteral(".displayStyle.calendarImage");
    // The well gets the picture twice, once through the selection as a whole and once through the
    // list of selected objects. The third binding supplies the objects themselves, with the
    // function that gives one of them a picture by name.
    m_well = new PictureWell(
        bindValue(root, events + QStringLiteral("selection") + picture),
        bindValue(root, events + QStringLiteral("selectedObjects") + picture),
        {bindValue(root, events + QStringLiteral("selectedObjects")),
         [](ManagedObject &owner, const QString &name) {
             // The callback receives a general managed object; one that is not an event is passed
             // over.
             if (auto *event = dynamic_cast<Event *>(&owner))
                 event->setPictureName(name);
         }},
        activeDocument, this);
    m_well->setObjectName(QStringLiteral("picture"));

    auto *form = new QFormLayout(this);
    form->setContentsMargins(12, 12, 12, 4);
    form->addRow(ovString(QStringLiteral("InspectorEventPicture")), m_well);
    // The empty label keeps the buttons in the field column, under the well.
    form->addRow(QString(), m_well->makeSourceButtons(this));
    static const std::pair<const char *, const char *> fields[] = {
        {"imageWidth", "InspectorEventImageWidth"},
        {"imageHeight", "InspectorEventImageHeight"},
        {"imageLocX", "InspectorEventImageX"},
        {"imageLocY", "InspectorEventImageY"},
    };
    // The key also picks the parser: "imageLocX" starts with "imageLoc" and takes parseLength,
    // while "imageWidth" does not and takes parseExtent. A key added to the table gets parseExtent
    // unless it has that prefix.
    for (const auto &[key, title] : fields)
        form->addRow(ovString(QLatin1String(title)),
                     lengthField(activeDocument, key,
                                 QLatin1String(key).startsWith(QLatin1String("imageLoc")) ? parseLength : parseExtent, this));
}

EventImageTab::~EventImageTab() = default;

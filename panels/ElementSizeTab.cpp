/*
 * Binds the place, size, turn, lock and resizing controls to the selected elements, and decides
 * which of them take input. The public constructor makes one link to the controller and hands it
 * to the private one, which creates every control and binding. Typed values then travel through
 * the bindings. followLock runs whenever the lock or a picture name changes, and once at the end
 * of construction. It shares elementsToSizeToPicture with the button's command, so the button is
 * enabled by the same test that picks the elements to resize.
 */
#include "panels/ElementSizeTab.h"

#include "document/CalendarDocument.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/UndoableEdit.h"
#include "panels/BoundCheckBox.h"
#include "panels/BoundFormats.h"
#include "panels/BoundSlider.h"
#include "panels/BoundTextField.h"
#include "panels/ElementAutoSizeView.h"
#include "panels/ElementBindings.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/PanelSliders.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>
#include <QPushButton>

namespace {

// Sets the transformer only. A binding that needs another option, such as m_pictureNames, calls
// bindSelectedElements itself.
std::unique_ptr<BoundValue> bindElements(const KeyPathLink &activeDocument, const QString &key,
                                         const QString &converter = {})
{
    return bindSelectedElements(activeDocument, key, {.valueTransformerName = converter});
}

} // namespace

ElementSizeTab::ElementSizeTab(PanelActiveDocumentController &controller, QWidget *parent)
    : ElementSizeTab(controller, KeyPathLink(&controller), parent)
{
}

// x and y are read with parseLength, width and height with parseExtent. "locked" is bound
// separately for the check box, the auto-size view and followLock, because each binding is a
// unique_ptr with a single owner.
ElementSizeTab::ElementSizeTab(PanelActiveDocumentController &controller, const KeyPathLink &activeDocument,
                               QWidget *parent)
    : QWidget(parent)
    , m_activeDocument(controller)
    , m_x(new BoundTextField(bindElements(activeDocument, QStringLiteral("x"), QStringLiteral("UnitsVT")), formatLength,
                             parseLength, this))
    , m_y(new BoundTextField(bindElements(activeDocument, QStringLiteral("y"), QStringLiteral("UnitsVT")), formatLength,
                             parseLength, this))
    , m_width(new BoundTextField(bindElements(activeDocument, QStringLiteral("width"), QStringLiteral("UnitsVT")),
                                 formatLength, parseExtent, this))
    , m_height(new BoundTextField(bindElements(activeDocument, QStringLiteral("height"), QStringLiteral("UnitsVT")),
                                  formatLength, parseExtent, this))
    , m_rotation(new BoundTextField(bindElements(activeDocument, QStringLiteral("rotation"),
                                                 QStringLiteral("RotationRectifierVT")),
                                    formatAngle, parseAngle, this))
    , m_lock(new BoundCheckBox(ovString(QStringLiteral("InspectorElementLocked")),
                               bindElements(activeDocument, QStringLiteral("locked")), this))
    , m_angle(makeAngleSlider(
          [activeDocument](const QString &key, const BindingOptions &options) {
              // The link is captured by value: the one passed in is a temporary of the public
              // constructor and ends with it.
              return bindSelectedElements(activeDocument, key, options);
          },
          controller, this))
    , m_autoSize(new ElementAutoSizeView(bindElements(activeDocument, QStringLiteral("autoresizeFlags")),
                                         bindElements(activeDocument, QStringLiteral("locked")),
                                         bindElements(activeDocument, QStringLiteral("autoresizeLockOverride")), this))
    , m_sizeToPicture(new QPushButton(ovString(QStringLiteral("InspectorElementSizeToPicture")), this))
    , m_locked(bindElements(activeDocument, QStringLiteral("locked")))
    // Told of every picture put in or taken out.
    , m_pictureNames(bindSelectedElements(activeDocument, QStringLiteral("backgroundImage.name"),
                                          {.raisesForNotApplicableKeys = false}))
{
    m_x->setObjectName(QStringLiteral("x"));
    m_y->setObjectName(QStringLiteral("y"));
    m_width->setObjectName(QStringLiteral("width"));
    m_height->setObjectName(QStringLiteral("height"));
    m_rotation->setObjectName(QStringLiteral("rotation"));
    m_lock->setObjectName(QStringLiteral("locked"));
    m_sizeToPicture->setObjectName(QStringLiteral("sizeToPicture"));
    connect(m_sizeToPicture, &QPushButton::clicked, this, &ElementSizeTab::sizeToPicture);

    auto *form = new QFormLayout(this);
    form->setContentsMargins(12, 12, 12, 4);
    form->addRow(ovString(QStringLiteral("InspectorElementX")), m_x);
    form->addRow(ovString(QStringLiteral("InspectorElementY")), m_y);
    form->addRow(ovString(QStringLiteral("InspectorElementWidth")), m_width);
    form->addRow(ovString(QStringLiteral("InspectorElementHeight")), m_height);
    form->addRow(QString(), m_sizeToPicture);
    form->addRow(ovString(QStringLiteral("InspectorElementRotation")), m_rotation);
    form->addRow(ovString(QStringLiteral("InspectorElementAngle")), m_angle);
    form->addRow(QString(), m_lock);
    form->addRow(ovString(QStringLiteral("InspectorElementAutoSize")), m_autoSize);

    // Both watches call followLock, as the picture button depends on the lock as well as on the
    // pictures. They are set up last, when every control it touches exists.
    m_lockWatch = m_locked->observe([this] { followLock(); });
    m_pictureWatch = m_pictureNames->observe([this] { followLock(); });
    // Sets the state for the selection present at construction.
    followLock();
}

ElementSizeTab::~ElementSizeTab() = default;

// Enables or blocks input to match the selection. The lock check box is left out on purpose of
// use: blocked along with the rest, it could no longer unlock anything.
void ElementSizeTab::followLock()
{
    const QVariant locked = m_locked->value();
    // A marker in place of a plain value doesn't block: true gives not allowed, while false or a
    // marker gives allowed.
    const bool allowed = isBindingMarker(locked) || !locked.toBool();
    for (BoundTextField *field : {m_x, m_y, m_width, m_height, m_rotation})
        field->setEditingAllowed(allowed);
    m_angle->setEditingAllowed(allowed);
    // Independent of `allowed`. With one locked element, one that can't be sized to a picture and
    // one unlocked element that can, the button is enabled and acts on the third alone.
    m_sizeToPicture->setEnabled(!elementsToSizeToPicture().isEmpty());
}

// Narrows the selection to unlocked elements that can take their picture's size. It filters a
// local list, so the document's selection stays as it is; without a document the result is empty.
QList<DisplayItem *> ElementSizeTab::elementsToSizeToPicture() const
{
    const CalendarDocument *document = m_activeDocument.document();
    QList<DisplayItem *> elements = document ? document->selectedDisplayItems() : QList<DisplayItem *>();
    elements.removeIf([](const DisplayItem *element) { return element->locked() || !element->canSizeToPicture(); });
    return elements;
}

void ElementSizeTab::sizeToPicture()
{
    // Worked out again at the click and not taken from the button's state, since this method can
    // also be called directly.
    const QList<DisplayItem *> elements = elementsToSizeToPicture();
    // constFirst below needs at least one element.
    if (elements.isEmpty())
        return;
    // Lives to the end of the function, so the edits of all the elements fall within it and undo
    // as one step.
    const UndoableEdit step(*elements.constFirst(), "SizeToPictureActionName");
    for (DisplayItem *element : elements)
        element->sizeToPicture();
}

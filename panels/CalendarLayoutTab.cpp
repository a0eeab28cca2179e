/*
 * Builds the form for the current layout's interval, page size and margins. The length fields come
 * from one local helper, which binds a key through a named value converter, writes it with
 * formatLength and names the field after its key; field() later finds it by that name. Size fields
 * and margin fields differ in converter and parser, and each group ends with its paper pop-up.
 */
#include "panels/CalendarLayoutTab.h"

#include "model/CalendarLayoutServices.h"
#include "panels/BoundFormats.h"
#include "panels/BoundPopUpButton.h"
#include "panels/BoundTextField.h"
#include "panels/CalendarBindings.h"
#include "panels/LayoutPaperPopUp.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/WholePointsTransformer.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>

CalendarLayoutTab::CalendarLayoutTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
    , m_sizePopUp(new LayoutPaperPopUp(LayoutPaperPopUp::PaperSize, activeDocument, this))
    , m_marginsPopUp(new LayoutPaperPopUp(LayoutPaperPopUp::PaperMargins, activeDocument, this))
{
    const KeyPathLink root(&activeDocument);
    auto *form = new QFormLayout(this);
    form->setContentsMargins(12, 12, 12, 4);
    const auto interval = [](const char *key, CalendarLayoutServices::Interval value) {
        return QPair<QString, int>(ovString(QLatin1String(key)), int(value));
    };
    m_interval = new BoundPopUpButton(bindCurrentLayoutKey(root, QStringLiteral("layoutInterval")),
                                      {interval("InspectorLayoutIntervalMonthly", CalendarLayoutServices::Monthly),
                                       interval("InspectorLayoutIntervalWeekly", CalendarLayoutServices::Weekly),
                                       interval("InspectorLayoutIntervalDaily", CalendarLayoutServices::Daily)},
                                      this);
    m_interval->setObjectName(QStringLiteral("layoutInterval"));
    form->addRow(ovString(QStringLiteral("InspectorLayoutInterval")), m_interval);
    // The margin bindings below refer to this transformer by name, so it is registered before they
    // are made.
    WholePointsTransformer::registerShared();
    const auto addLength = [&](const char *key, const char *labelKey, BoundTextField::Parse parse,
                               const QString &converter) {
        // One string serves as bound key and as object name; field() depends on the two being
        // equal.
        const QString name = QLatin1String(key);
        auto *field = new BoundTextField(bindCurrentLayoutKey(root, name, {.valueTransformerName = converter}),
                                         formatLength, std::move(parse), this);
        field->setObjectName(name);
        form->addRow(ovString(QLatin1String(labelKey)), field);
    };
    const QString units = QStringLiteral("UnitsVT");
    addLength("width", "InspectorLayoutWidth", parseExtent, units);
    addLength("height", "InspectorLayoutHeight", parseExtent, units);
    // Without a label the pop-up sits in the field column, right under the two fields it belongs
    // to.
    form->addRow(QString(), m_sizePopUp);
    // Margins are kept in whole points.
    const QString wholePoints = WholePointsTransformer::name();
    addLength("leftMargin", "InspectorLayoutLeftMargin", parseNonNegativeLength, wholePoints);
    addLength("rightMargin", "InspectorLayoutRightMargin", parseNonNegativeLength, wholePoints);
    addLength("topMargin", "InspectorLayoutTopMargin", parseNonNegativeLength, wholePoints);
    addLength("bottomMargin", "InspectorLayoutBottomMargin", parseNonNegativeLength, wholePoints);
    form->addRow(QString(), m_marginsPopUp);
}

CalendarLayoutTab::~CalendarLayoutTab() = default;

BoundTextField *CalendarLayoutTab::field(const QString &key) const
{
    // Searches by object name and type, so an unknown key gives null, and so does layoutInterval,
    // whose control is a pop-up and not a text field.
    return findChild<BoundTextField *>(key);
}

/*
 * Puts the pop-up of grid parts above a column of check boxes for what the selected grids show.
 * The pop-up works on the GridPartTarget it is handed, while each box is bound by its key to the
 * selected elements, starting from the active document controller. All of the wiring is done once,
 * in the constructor.
 */
#include "panels/GridDisplayTab.h"

#include "panels/BoundCheckBox.h"
#include "panels/ElementBindings.h"
#include "panels/GridPartPopUp.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>
#include <QVBoxLayout>

GridDisplayTab::GridDisplayTab(PanelActiveDocumentController &activeDocument, GridPartTarget &target, QWidget *parent)
    : QWidget(parent)
    , m_part(new GridPartPopUp(target, this))
{
    const KeyPathLink root(&activeDocument);
    auto *form = new QFormLayout;
    // Lets the pop-up move below its label when the two do not fit side by side.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->addRow(ovString(QStringLiteral("GridPartEdit")), m_part);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 4);
    layout->addLayout(form);
    // Each pair is the bound key, which also becomes the box's object name, and the string key of
    // its label. The boxes appear in this order.
    static const std::pair<const char *, const char *> options[] = {
        {"showTitle", "GridShowTitle"},
        {"showDayNames", "GridShowDayNames"},
        {"showEvents", "GridShowEvents"},
        {"showNonIntervalDays", "GridShowNonIntervalDays"},
        {"showNonIntervalEvents", "GridShowNonIntervalEvents"},
    };
    for (const auto &[key, title] : options) {
        // Other elements selected with the grids show Not Applicable.
        auto *box = new BoundCheckBox(ovString(QLatin1String(title)),
                                      bindSelectedElements(root, QLatin1String(key), {.raisesForNotApplicableKeys = false}),
                                      this);
        box->setObjectName(QLatin1String(key));
        layout->addWidget(box);
    }
}

GridDisplayTab::~GridDisplayTab() = default;

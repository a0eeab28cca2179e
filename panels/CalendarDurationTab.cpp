/*
 * Lays out two date pickers, each bound to one date of the active document's calendar; once they
 * are built, values travel through the bindings alone.
 */
#include "panels/CalendarDurationTab.h"

#include "panels/BoundDatePicker.h"
#include "panels/CalendarBindings.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>

CalendarDurationTab::CalendarDurationTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
{
    const KeyPathLink root(&activeDocument);
    // Both pickers share these options, so a startDate and an endDate that do not apply are
    // handled alike.
    const BindingOptions options{.raisesForNotApplicableKeys = false};
    m_start = new BoundDatePicker(bindCalendarKey(root, QStringLiteral("startDate"), options),
                                  BoundDatePicker::DateForm, this);
    // The object names repeat the bound keys, so a picker can be found by the key it edits.
    m_start->setObjectName(QStringLiteral("startDate"));
    m_end = new BoundDatePicker(bindCalendarKey(root, QStringLiteral("endDate"), options), BoundDatePicker::DateForm,
                                this);
    m_end->setObjectName(QStringLiteral("endDate"));

    auto *form = new QFormLayout(this);
    form->setContentsMargins(12, 12, 12, 4);
    form->addRow(ovString(QStringLiteral("InspectorCalendarStartDate")), m_start);
    form->addRow(ovString(QStringLiteral("InspectorCalendarEndDate")), m_end);
}

CalendarDurationTab::~CalendarDurationTab() = default;

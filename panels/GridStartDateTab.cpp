/*
 * Builds the controls for the start mode, month offset and start date of the selected grids, with
 * a week day table and a button below them. The three form controls are bound to keys of the
 * selected elements, while the table is given the active document controller. A click on the
 * button goes straight to the table's syncNames, and the table's rowsChanged sets whether the
 * button is enabled. Text typed as an offset has to pass parseMonthOffset.
 */
#include "panels/GridStartDateTab.h"

#include "grids/Grid.h"
#include "panels/BoundDatePicker.h"
#include "panels/BoundPopUpButton.h"
#include "panels/BoundTextField.h"
#include "panels/ElementBindings.h"
#include "panels/GridWeekDayTable.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int MaximumMonthOffset = 120;

// Reads a whole number as the default locale writes it, ignoring spaces around it. Both limits are
// allowed: " 120 " gives 120 and "-120" gives -120, while "121", "abc" and empty text give no
// value.
std::optional<QVariant> parseMonthOffset(const QString &text)
{
    bool ok = false;
    const int months = QLocale().toInt(text.trimmed(), &ok);
    if (!ok || months < -MaximumMonthOffset || months > MaximumMonthOffset)
        return std::nullopt;
    return months;
}

} // namespace

GridStartDateTab::GridStartDateTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
{
    const KeyPathLink root(&activeDocument);
    // Other elements may be selected with the grids: they show Not Applicable.
    const auto bindGrids = [root](const char *key) {
        return bindSelectedElements(root, QLatin1String(key), {.raisesForNotApplicableKeys = false});
    };
    m_startMode = new BoundPopUpButton(bindGrids("startMode"),
                                       {{ovString(QStringLiteral("GridStartPageMonth")), Grid::PageMonthStart},
                                        {ovString(QStringLiteral("GridStartOwnDate")), Grid::OwnDateStart}},
                                       this);
    m_startMode->setObjectName(QStringLiteral("gridStartMode"));
    // The value is written with the same default locale that parseMonthOffset reads with, so an
    // offset within the limits can be read back from the text shown.
    m_offset = new BoundTextField(
        bindGrids("startOffset"),
        [](const QVariant &value) { return QLocale().toString(value.toInt()); }, parseMonthOffset, this);
    m_offset->setObjectName(QStringLiteral("gridStartOffset"));
    m_startDate = new BoundDatePicker(bindGrids("startDate"), BoundDatePicker::DateForm,
                                      this);
    m_startDate->setObjectName(QStringLiteral("gridStartDate"));
    m_weekDays = new GridWeekDayTable(activeDocument, this);
    m_syncNames = new QPushButton(ovString(QStringLiteral("GridWeekDaySyncNames")), this);
    m_syncNames->setToolTip(ovString(QStringLiteral("GridWeekDaySyncNamesHelp")));
    connect(m_syncNames, &QPushButton::clicked, m_weekDays, &GridWeekDayTable::syncNames);
    // The button follows the row count, since an empty table has no names to sync: 0 rows disable
    // it, one or more enable it.
    connect(m_weekDays, &GridWeekDayTable::rowsChanged, this,
            [this] { m_syncNames->setEnabled(m_weekDays->rowCount() > 0); });

    auto *form = new QFormLayout;
    form->addRow(ovString(QStringLiteral("GridStartMode")), m_startMode);
    form->addRow(ovString(QStringLiteral("GridStartOffset")), m_offset);
    form->addRow(ovString(QStringLiteral("GridStartDate")), m_startDate);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 4);
    layout->addLayout(form);
    layout->addWidget(m_weekDays);
    // The alignment keeps the button at its own width on the right; without it the layout would
    // stretch it across the tab.
    layout->addWidget(m_syncNames, 0, Qt::AlignRight);
}

GridStartDateTab::~GridStartDateTab() = default;

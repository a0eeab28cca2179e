/*
 * Builds the template browser's dialog and wires its OK and Cancel buttons to the dialog's result.
 * It holds no template logic: the category list and the grid show controllers passed in by the
 * caller, and TemplateController reaches the widgets through the accessors to fill them, listen to
 * them and act when the sheet finishes.
 */
#include "document/templates/TemplateBrowserSheet.h"

#include "document/templates/TemplateCategoriesArrayController.h"
#include "document/templates/TemplateCategoryTableColumn.h"
#include "document/templates/TemplateConstants.h"
#include "widgets/icongrid/KWIconGridView.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListView>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QDateEdit *datePicker(QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

TemplateBrowserSheet::TemplateBrowserSheet(QWidget *window, TemplateCategoriesArrayController &categories,
                                           ItemArrayController &templates)
    : QDialog(window)
    , m_layoutFilterTable(new QListView(this))
    , m_gridView(new KWIconGridView(templates))
    , m_dateSpecificationTabView(new QStackedWidget(this))
    , m_startDatePicker(datePicker(this))
    , m_endDatePicker(datePicker(this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(ovString(QStringLiteral("AddLayoutFromTemplateString")));
    // The view does not own its model, so the categories controller must outlive the sheet.
    m_layoutFilterTable->setModel(&categories);
    m_layoutFilterTable->setItemDelegate(new TemplateCategoryTableColumn(m_layoutFilterTable));
    // Separator rows are lower than title rows; uniform sizes would let one row's height stand for
    // the whole list.
    m_layoutFilterTable->setUniformItemSizes(false);
    // As wide as its longest category, however narrow the screen leaves the
    // sheet; the templates' grid takes what is left.
    m_layoutFilterTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_layoutFilterTable->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    auto *scrollArea = new QScrollArea(this);
    // The scroll area leaves the grid's size alone, so the grid has to be told to update its frame
    // when its contents change, as TemplateController does.
    scrollArea->setWidgetResizable(false);
    // The grid was made without a parent; the scroll area takes ownership of it here.
    scrollArea->setWidget(m_gridView);
    scrollArea->setMinimumSize(420, 300);

    auto *dates = new QWidget(m_dateSpecificationTabView);
    auto *dateForm = new QFormLayout(dates);
    dateForm->addRow(ovString(QStringLiteral("TemplateStartDateLabel")), m_startDatePicker);
    dateForm->addRow(ovString(QStringLiteral("TemplateEndDateLabel")), m_endDatePicker);
    m_dateSpecificationTabView->addWidget(dates);
    // Pages must be added in the order of DateTab: the date form is 0, this empty page 1.
    m_dateSpecificationTabView->addWidget(new QWidget(m_dateSpecificationTabView));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_layoutFilterTable);
    lists->addWidget(scrollArea, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(lists, 1);
    column->addWidget(m_dateSpecificationTabView);
    column->addWidget(buttons);
}

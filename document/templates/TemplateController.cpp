/*
 * Runs the two template sheets of a document window: choosing a template to apply and saving the
 * current layout as one. Both sheets are opened without blocking, so each task is split in two: a
 * display or create method prepares the state and opens the sheet, and a handler connected to its
 * finished signal does the work. In between, the target, the dates and the pending template
 * dictionary wait in members. The sheets are made on first use and kept for the next time.
 */
#include "document/templates/TemplateController.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentLogging.h"
#include "document/printing/LayoutPaperMatch.h"
#include "document/templates/SaveTemplateSheet.h"
#include "document/templates/TemplateBrowserSheet.h"
#include "document/templates/TemplateConstants.h"
#include "document/templates/TemplateSaving.h"
#include "model/Calendar.h"
#include "model/OVManagedObjectContext.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardState.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/StringFormat.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/icongrid/KWIconGridView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListView>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace {

QDate qDate(const CalendarDate &date)
{
    return QDate(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth());
}

CalendarDate calendarDate(const QDate &date)
{
    return CalendarDate(date.year(), date.month(), date.day());
}

} // namespace

TemplateController::TemplateController(CalendarDocument &document, QWidget *window)
    : m_document(document)
    , m_window(window)
{
}

TemplateController::~TemplateController()
{
    // The browser sheet shows models that are members of this controller, so it has to go here,
    // before the members are destroyed.
    delete m_templatesWindow;
    delete m_saveTemplateWindow;
}

// Browser -----------------------------------------------------------------------------

void TemplateController::makeTemplatesWindow()
{
    // The sheet is reused, and connecting again would run each handler twice.
    if (m_templatesWindow)
        return;
    m_templatesWindow = new TemplateBrowserSheet(m_window, m_categoriesArrayController, m_templateArrayController);
    connect(m_templatesWindow, &QDialog::finished, this, &TemplateController::didEndTemplateBrowserSheet);
    // Listens to clicks, not to changes of the current row, because selectCategory() sets the
    // current row itself.
    connect(m_templatesWindow->layoutFilterTable(), &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { selectCategory(index.row()); });
    connect(m_templatesWindow->startDatePicker(), &QDateEdit::dateChanged, this,
            [this](const QDate &date) { setTemplateStartDate(calendarDate(date)); });
    connect(m_templatesWindow->endDatePicker(), &QDateEdit::dateChanged, this,
            [this](const QDate &date) { setTemplateEndDate(calendarDate(date)); });
    // Bound to this sheet's grid, so a double click in another grid does not choose a template
    // here.
    m_doubleClickObserver = NotificationCenter::defaultCenter().addObserver(
        KWGridViewItemDoubleClickedNotification, m_templatesWindow->gridView(),
        [this](const Notification &) { okChooseTemplate(); });
}

void TemplateController::displayTemplatesWindow()
{
    makeTemplatesWindow();
    // Each opening starts from the calendar's own dates, dropping what was picked in an earlier,
    // cancelled one.
    if (Calendar *calendar = m_document.calendar()) {
        m_templateStartDate = calendar->startDate();
        m_templateEndDate = calendar->endDate();
    }
    showDatesInPickers();
    loadTemplatesAndCategories();
    m_templatesWindow->dateSpecificationTabView()->setCurrentIndex(
        m_target == TemplateTarget::CurrentLayout ? TemplateBrowserSheet::DateRangeTab
                                                  : TemplateBrowserSheet::NewLayoutTab);
    m_templatesWindow->gridView()->updateFrameSize();
    m_templateArrayController.setSelectionIndex(0);
    m_templatesWindow->open();
}

void TemplateController::loadTemplatesAndCategories()
{
    const int remembered = m_selectedCategory;
    // The library needs the paper size before it loads, and the document's paper may have changed
    // since the last opening.
    m_library.setPaperSize(LayoutPaperMatch::paperFit(m_document.printInfo()).pageSize());
    m_library.loadTemplatesAndCategories();
    m_categoriesArrayController.setContent(m_library.categories());
    // The category is remembered by row number. If the reloaded list has become too short for it,
    // the first row is chosen instead.
    selectCategory(remembered < m_library.categories().size() ? remembered : 0);
}

void TemplateController::selectCategory(int row)
{
    // Rows outside the list and separators leave the current selection as it is.
    if (row < 0 || row >= m_library.categories().size() || m_categoriesArrayController.isSeparatorAtIndex(row))
        return;
    m_selectedCategory = row;
    const QList<QVariantMap> templates = m_library.templatesInCategory(m_library.categories()[row]);
    // The same templates go to the array controller and, if the sheet exists, to its grid, so that
    // a selection index means the same template in both.
    m_templateArrayController.setContent(templates);
    m_templateArrayController.setSelectionIndex(0);
    if (m_templatesWindow) {
        m_templatesWindow->layoutFilterTable()->setCurrentIndex(m_categoriesArrayController.index(row));
        m_templatesWindow->gridView()->setItemsArray(templates);
        m_templatesWindow->gridView()->updateFrameSize();
    }
}

void TemplateController::okChooseTemplate()
{
    // done() emits finished, which leads to didEndTemplateBrowserSheet(). Without a selection the
    // sheet stays open.
    if (m_templatesWindow && m_templateArrayController.selectionIndex() != ItemArrayController::NoSelection)
        m_templatesWindow->done(SheetOk);
}

void TemplateController::cancelChooseTemplate()
{
    if (m_templatesWindow)
        m_templatesWindow->done(SheetCancel);
}

void TemplateController::didEndTemplateBrowserSheet(int returnCode)
{
    m_templatesWindow->hide();
    m_document.managedObjectContext()->processPendingChanges();
    // The sheet's own OK button ends with Accepted, okChooseTemplate() with SheetOk; both mean the
    // template was chosen.
    if (returnCode == SheetOk || returnCode == QDialog::Accepted) {
        const QVariantMap chosen = m_templateArrayController.selectedObject();
        // The sheet's OK button does not check for a selection as okChooseTemplate() does, so
        // nothing may be chosen here.
        if (chosen.isEmpty()) {
            qCWarning(documentLog, "TemplateController:: Error retrieving the template from template selection dialog");
            return;
        }
        const QString problem = TemplateApplication(m_document, m_window)
                                    .apply(chosen, m_target, {m_templateStartDate, m_templateEndDate});
        if (!problem.isEmpty())
            presentTemplateProblem(problem);
        return;
    }
    const Calendar *calendar = m_document.calendar();
    // Cancelling while a template was wanted for the calendar's single layout asks for the
    // document to be closed. With two layouts, or when adding one, cancelling just ends the sheet.
    if (m_target == TemplateTarget::CurrentLayout && calendar && calendar->layouts().size() == 1)
        Q_EMIT documentMustClose();
}

void TemplateController::presentTemplateProblem(const QString &problem) const
{
    qCWarning(documentLog, "TemplateController::didEndTemplateBrowserSheet: refused the template: %s",
              qPrintable(problem));
    AlertRequest alert;
    alert.style = AlertStyle::Critical;
    alert.messageText = ovString(TemplateDamagedTitle);
    alert.informativeText = stringWithFormat(ovString(TemplateDamagedMsg), {problem});
    alert.window = m_window;
    Prompter::current().runAlert(alert);
}

void TemplateController::showDatesInPickers()
{
    if (!m_templatesWindow)
        return;
    // Blocked so that showing the dates is not taken for the user's editing, which would call the
    // date setters.
    const QSignalBlocker startBlocker(m_templatesWindow->startDatePicker());
    const QSignalBlocker endBlocker(m_templatesWindow->endDatePicker());
    m_templatesWindow->startDatePicker()->setDate(qDate(m_templateStartDate));
    m_templatesWindow->endDatePicker()->setDate(qDate(m_templateEndDate));
}

// Keeps the start from passing the end. An end that is still on or after the new start stays put;
// otherwise it moves to keep the old distance in months.
void TemplateController::setTemplateStartDate(const CalendarDate &date)
{
    if (m_inSetTemplateDate || date.isNull())
        return;
    const QScopedValueRollback guard(m_inSetTemplateDate, true);
    // Measured before the start is overwritten. With 1 January to 1 March the span is 2, so a
    // start of 1 May moves the end to 1 July.
    const int span = m_templateEndDate.monthsSinceDate(m_templateStartDate);
    m_templateStartDate = date;
    if (date.dayNumber() > m_templateEndDate.dayNumber())
        m_templateEndDate = date.dateByAddingMonths(span);
    showDatesInPickers();
}

// The mirror of setTemplateStartDate(): an end set before the start pulls the start back by the
// old span.
void TemplateController::setTemplateEndDate(const CalendarDate &date)
{
    if (m_inSetTemplateDate || date.isNull())
        return;
    const QScopedValueRollback guard(m_inSetTemplateDate, true);
    const int span = m_templateEndDate.monthsSinceDate(m_templateStartDate);
    m_templateEndDate = date;
    // With 1 January to 1 April 2025 the span is 3, so an end of 1 November 2024 moves the start
    // to 1 August 2024.
    if (date.dayNumber() < m_templateStartDate.dayNumber())
        m_templateStartDate = date.dateByAddingMonths(-span);
    showDatesInPickers();
}

// Saving ------------------------------------------------------------------------------

void TemplateController::createTemplate()
{
    // Read at once, while the key that came with the command is still likely to be down; the
    // question below may keep the user waiting.
    const bool preferSelected = KeyboardState::currentKeyModifiers() & CommandKeyModifier;
    const Calendar *calendar = m_document.calendar();
    const auto *layout = calendar ? dynamic_cast<const CalendarLayout *>(calendar->currentLayout()) : nullptr;
    if (!layout) {
        qCWarning(documentLog, "TemplateController::createTemplate: Error getting the current layout");
        return;
    }
    // Built before the selection is cleared below, since it draws on the selected events.
    const QVariantMap dictionary =
        TemplateSaving::templateDictionary(*layout, m_document.selectedEvents(), preferSelected);
    // Declining here leaves the selection untouched and opens no sheet.
    if (TemplateSaving::lacksEventAppearances(dictionary) && !TemplateSaving::confirmWithoutEventAppearances(m_window))
        return;
    m_document.setSelectedDisplayItems({});
    if (!m_saveTemplateWindow) {
        m_saveTemplateWindow = new SaveTemplateSheet(m_window);
        connect(m_saveTemplateWindow, &QDialog::finished, this, &TemplateController::saveTemplateSheetDidEnd);
    }
    // Set here and not in showCreateTemplateSheet(), so that a sheet shown again after a refused
    // overwrite keeps the name the user typed.
    m_saveTemplateWindow->templateNameField()->setText(layout->title());
    showCreateTemplateSheet(dictionary);
}

void TemplateController::showCreateTemplateSheet(const QVariantMap &dictionary)
{
    // Kept until the sheet ends, because open() returns at once.
    m_pendingTemplate = dictionary;
    // Read anew each time, so a category added since the last opening is offered.
    m_saveTemplateWindow->setCategories(TemplateLibrary::userCategoryNames());
    m_saveTemplateWindow->open();
}

void TemplateController::okCreateTemplate()
{
    if (m_saveTemplateWindow)
        m_saveTemplateWindow->done(SheetOk);
}

void TemplateController::cancelCreateTemplate()
{
    if (m_saveTemplateWindow)
        m_saveTemplateWindow->done(SheetCancel);
}

void TemplateController::saveTemplateSheetDidEnd(int returnCode)
{
    // Taken out first, so a cancelled sheet leaves nothing pending and showing the sheet again
    // below can store the dictionary anew.
    const QVariantMap dictionary = std::exchange(m_pendingTemplate, {});
    if (returnCode != SheetOk && returnCode != QDialog::Accepted)
        return;
    const Calendar *calendar = m_document.calendar();
    // Looked up again, because the current layout may have changed or gone while the sheet was
    // open.
    auto *layout = calendar ? dynamic_cast<CalendarLayout *>(calendar->currentLayout()) : nullptr;
    if (!layout)
        return;
    TemplateSaving saving(*layout, m_window);
    const TemplateSaving::Outcome outcome = saving.save(dictionary, m_saveTemplateWindow->templateNameField()->text(),
                                                        m_saveTemplateWindow->categoryComboBox()->currentText());
    // When the user declines to overwrite, the sheet returns with the same dictionary so that
    // another name can be given. The path is recorded after a successful save; other outcomes
    // leave the earlier one.
    if (outcome == TemplateSaving::Outcome::NotOverwritten)
        showCreateTemplateSheet(dictionary);
    else if (outcome == TemplateSaving::Outcome::Saved)
        m_lastSavedTemplatePath = saving.path();
}

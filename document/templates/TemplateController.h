#pragma once

#include "document/templates/SaveTemplateSheet.h"
#include "document/templates/TemplateApplication.h"
#include "document/templates/TemplateBrowserSheet.h"
#include "document/templates/TemplateCategoriesArrayController.h"
#include "document/templates/TemplateLibrary.h"
#include "platform/notify/NotificationObserver.h"
#include "platform/values/CalendarDate.h"
#include "widgets/icongrid/ItemArrayController.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class CalendarDocument;

// A document's templates: the browser that applies a template to the
// current layout or adds it as a new layout, and saving the current layout
// as a template. The document makes one on first use and keeps it.
class TemplateController : public QObject
{
    Q_OBJECT
public:
    // How a sheet ended.
    static constexpr int SheetOk = -1000;
    static constexpr int SheetCancel = -1001;

    explicit TemplateController(CalendarDocument &document, QWidget *window = nullptr);
    ~TemplateController() override;

    // The document window that carries the sheets; set when the window is
    // made, since the document makes its controller before it has one.
    void setWindow(QWidget *window) { m_window = window; }

    // Browser ---------------------------------------------------------------------
    void setAddNewLayout(TemplateTarget target) { m_target = target; }
    TemplateTarget target() const { return m_target; }
    // The browser opens with the calendar's dates, every template listed and
    // the first chosen.
    void displayTemplatesWindow();
    // Ends the browser taking the chosen template (none: nothing happens).
    void okChooseTemplate();
    void cancelChooseTemplate();
    void loadTemplatesAndCategories();
    // The templates of the category row `row` are shown; a separator is not chosen.
    void selectCategory(int row);
    TemplateBrowserSheet *templatesWindow() const { return m_templatesWindow; }
    TemplateCategoriesArrayController &categoriesArrayController() { return m_categoriesArrayController; }
    ItemArrayController &templateArrayController() { return m_templateArrayController; }

    // The dates a template applied to the current layout gives the calendar.
    // Moving the start past the end (or the end before the start) moves the
    // other too, keeping the span in months.
    CalendarDate templateStartDate() const { return m_templateStartDate; }
    CalendarDate templateEndDate() const { return m_templateEndDate; }
    void setTemplateStartDate(const CalendarDate &date);
    void setTemplateEndDate(const CalendarDate &date);

    // Saving -----------------------------------------------------------------------
    // The current layout's template, with event looks (asked when there are
    // none), goes to the save sheet, named after the layout.
    void createTemplate();
    void okCreateTemplate();
    void cancelCreateTemplate();
    SaveTemplateSheet *saveTemplateWindow() const { return m_saveTemplateWindow; }
    // Where the last template was saved.
    QString lastSavedTemplatePath() const { return m_lastSavedTemplatePath; }

Q_SIGNALS:
    // The browser of a brand-new document was cancelled: the window closes the document.
    void documentMustClose();

private:
    void makeTemplatesWindow();
    void showDatesInPickers();
    void didEndTemplateBrowserSheet(int returnCode);
    void showCreateTemplateSheet(const QVariantMap &dictionary);
    void saveTemplateSheetDidEnd(int returnCode);
    void presentTemplateProblem(const QString &problem) const;

    CalendarDocument &m_document;
    QPointer<QWidget> m_window;
    TemplateLibrary m_library;
    ItemArrayController m_templateArrayController;
    TemplateCategoriesArrayController m_categoriesArrayController;
    QPointer<TemplateBrowserSheet> m_templatesWindow;
    QPointer<SaveTemplateSheet> m_saveTemplateWindow;
    NotificationObserver m_doubleClickObserver;
    TemplateTarget m_target = TemplateTarget::CurrentLayout;
    int m_selectedCategory = 0;
    CalendarDate m_templateStartDate;
    CalendarDate m_templateEndDate;
    bool m_inSetTemplateDate = false;
    QVariantMap m_pendingTemplate;
    QString m_lastSavedTemplatePath;
};

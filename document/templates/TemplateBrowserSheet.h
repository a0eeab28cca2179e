#pragma once

#include <QDialog>

class ItemArrayController;
class KWIconGridView;
class QDateEdit;
class QListView;
class QStackedWidget;
class TemplateCategoriesArrayController;

// The template browser's sheet, modal to its window only: the category list
// beside the grid of the category's templates, and under them either the
// calendar's dates (applying to the current layout) or nothing to choose
// (adding a layout).
class TemplateBrowserSheet : public QDialog
{
    Q_OBJECT
public:
    enum DateTab {
        DateRangeTab = 0,
        NewLayoutTab = 1,
    };

    TemplateBrowserSheet(QWidget *window, TemplateCategoriesArrayController &categories,
                         ItemArrayController &templates);

    QListView *layoutFilterTable() const { return m_layoutFilterTable; }
    KWIconGridView *gridView() const { return m_gridView; }
    QStackedWidget *dateSpecificationTabView() const { return m_dateSpecificationTabView; }
    QDateEdit *startDatePicker() const { return m_startDatePicker; }
    QDateEdit *endDatePicker() const { return m_endDatePicker; }

private:
    QListView *m_layoutFilterTable;
    KWIconGridView *m_gridView;
    QStackedWidget *m_dateSpecificationTabView;
    QDateEdit *m_startDatePicker;
    QDateEdit *m_endDatePicker;
};

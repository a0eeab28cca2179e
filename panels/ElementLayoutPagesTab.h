#pragma once

#include "panels/LayoutPageRows.h"
#include "panels/ViewRefresh.h"
#include "platform/bindings/BindingObservation.h"
#include "platform/store/KeyObservation.h"

#include <QMetaObject>
#include <QWidget>

#include <memory>
#include <vector>

class BoundValue;
class CalendarDocument;
class PanelActiveDocumentController;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The element pane's page list: a row per page of the active document's
// current layout (number, name, and a box ticked when every selected element
// stands on the page, half ticked when some do), and the commands to put the
// selection on every page or on the current page only. A row whose change
// would leave a selected element on no page is disabled. Each row change and
// each command is one named undo step; the rows follow the selection, the
// layout, its pages and every change of the pages' elements (undo included).
class ElementLayoutPagesTab : public QWidget
{
    Q_OBJECT
public:
    enum Column {
        NumberColumn,
        NameColumn,
        ShownColumn,
    };

    explicit ElementLayoutPagesTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~ElementLayoutPagesTab() override;

    const QList<LayoutPageRow> &rows() const { return m_rows; }
    QTreeWidget *table() const { return m_table; }
    QPushButton *allPagesButton() const { return m_allPages; }
    QPushButton *currentPageButton() const { return m_currentPage; }

    // The box of row `index` clicked, as the user does.
    void clickRow(int index);
    void showOnAllPages();
    void showOnlyOnCurrentPage();

private:
    void followDocument();
    void rebuild();
    void refresh();
    void rowChanged(QTreeWidgetItem *item, int column);
    // Runs `change` over the selection as one undo step named `undoKey`.
    void changePages(const char *undoKey, const std::function<void(const QList<DisplayItem *> &)> &change);

    PanelActiveDocumentController &m_activeDocument;
    QTreeWidget *m_table;
    QPushButton *m_allPages;
    QPushButton *m_currentPage;
    QList<LayoutPageRow> m_rows;
    CalendarDocument *m_document = nullptr;
    KeyObservation m_documentWatch;
    QMetaObject::Connection m_selectionWatch;
    std::unique_ptr<BoundValue> m_pageCount;
    BindingObservation m_pageCountWatch;
    std::vector<KeyObservation> m_pageWatches;
    bool m_refreshing = false;
    ViewRefresh m_refresh{*this, [this] { refresh(); }};
};

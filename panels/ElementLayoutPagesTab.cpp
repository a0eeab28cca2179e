/*
 * Shows a checkable row for each page of the current layout and turns clicks into undoable changes
 * of where the selected elements stand. followDocument picks the document, rebuild watches its
 * pages, and refresh reads the rows anew into m_rows and the table. Clicks return through
 * rowChanged and clickRow, or through the two buttons, and end in changePages, which groups the
 * edits and refreshes. The table is thus a picture of the model: a tick is drawn from the rows,
 * not kept from the click.
 */
#include "panels/ElementLayoutPagesTab.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/LayoutIntervalPage.h"
#include "model/UndoActionNames.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/bindings/BindingConstants.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"
#include "platform/undo/UndoManager.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// NoneShown leaves the switch for the shared return. With no default case, a compiler can warn
// when a new state is left out.
Qt::CheckState checkState(LayoutPageRow::Shown shown)
{
    switch (shown) {
    case LayoutPageRow::AllShown:
        return Qt::Checked;
    case LayoutPageRow::SomeShown:
        return Qt::PartiallyChecked;
    case LayoutPageRow::NoneShown:
        break;
    }
    return Qt::Unchecked;
}

} // namespace

ElementLayoutPagesTab::ElementLayoutPagesTab(PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QWidget(parent)
    , m_activeDocument(activeDocument)
    , m_table(new QTreeWidget(this))
    , m_allPages(new QPushButton(ovString(QStringLiteral("InspectorShowOnAllPages")), this))
    , m_currentPage(new QPushButton(ovString(QStringLiteral("InspectorShowOnlyOnCurrentPage")), this))
{
    m_table->setObjectName(QStringLiteral("layoutPages"));
    m_table->setRootIsDecorated(false);
    m_table->setUniformRowHeights(true);
    m_table->setHeaderLabels({ovString(QStringLiteral("InspectorLayoutPageNumber")),
                              ovString(QStringLiteral("InspectorLayoutPageName")),
                              ovString(QStringLiteral("InspectorLayoutPageShown"))});
    // The number and the box as narrow as they can be: the names take the rest.
    m_table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    // A tree's header stretches its last section by default, which here would widen the box
    // column.
    m_table->header()->setStretchLastSection(false);
    m_table->setMinimumHeight(160);
    // This signal also comes when code changes an item, which is why refresh sets m_refreshing
    // while it writes.
    connect(m_table, &QTreeWidget::itemChanged, this, &ElementLayoutPagesTab::rowChanged);
    connect(m_allPages, &QPushButton::clicked, this, &ElementLayoutPagesTab::showOnAllPages);
    connect(m_currentPage, &QPushButton::clicked, this, &ElementLayoutPagesTab::showOnlyOnCurrentPage);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_allPages);
    buttons->addWidget(m_currentPage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 4);
    layout->addWidget(m_table);
    layout->addLayout(buttons);

    // The layout shown, or its number of pages, changes: new rows.
    m_pageCount = bindValue(KeyPathLink(&m_activeDocument), QStringLiteral("selection.calendar.currentLayout.layoutPageCount"),
                            {.raisesForNotApplicableKeys = false});
    m_pageCountWatch = m_pageCount->observe([this] { rebuild(); });
    m_documentWatch = m_activeDocument.observeKey(SelectedObjectsKey, [this] { followDocument(); });
    // Fills the table for the document that is already active; with none open it still rebuilds,
    // to an empty table.
    followDocument();
}

ElementLayoutPagesTab::~ElementLayoutPagesTab() = default;

// Returns early only for the same, non-null document. Without a document it goes on to rebuild, so
// the old rows disappear.
void ElementLayoutPagesTab::followDocument()
{
    if (m_document == m_activeDocument.document() && m_document)
        return;
    // Stops the previous document's selection from refreshing this table. On the first call there
    // is no connection yet, and disconnecting an empty one does nothing.
    disconnect(m_selectionWatch);
    m_document = m_activeDocument.document();
    if (m_document) {
        m_selectionWatch = connect(m_document, &CalendarDocument::displayItemSelectionChanged, this,
                                   [this] { m_refresh.refreshSoon(); });
    }
    rebuild();
}

// Rows come straight from the pages, so a rebuild refreshes at once.
void ElementLayoutPagesTab::rebuild()
{
    // Drops the watches on the previous layout's pages before the new pages are watched, so none
    // is watched twice after a change of page count.
    m_pageWatches.clear();
    CalendarLayout *layout = m_document ? m_document->currentLayout() : nullptr;
    if (layout) {
        // An element put on or taken off a page changes that page's tick. The refresh is left for
        // later because one command can change many pages in turn.
        for (LayoutIntervalPage *page : layout->layoutPages())
            m_pageWatches.push_back(page->observeKey(DisplayItemsKey, [this](const auto &...) { m_refresh.refreshSoon(); }));
    }
    m_refresh.refreshNow();
}

// Reads all rows anew and writes them to the table. `layout` is non-null only when m_document is,
// so the first branch may use the document.
void ElementLayoutPagesTab::refresh()
{
    CalendarLayout *layout = m_document ? m_document->currentLayout() : nullptr;
    m_rows = layout ? layoutPageRows(*layout, m_document->selectedDisplayItems()) : QList<LayoutPageRow>();
    // The writes below emit itemChanged; while this is set, rowChanged doesn't take them for
    // clicks. The old value returns when the function ends.
    const QScopedValueRollback refreshing(m_refreshing, true);
    // Items are reused while their number stays the same, so a changed tick doesn't rebuild the
    // table. Going from 12 pages to 13 clears it and adds 13 blank items, filled in below.
    if (m_table->topLevelItemCount() != m_rows.size()) {
        m_table->clear();
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            m_table->addTopLevelItem(new QTreeWidgetItem);
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const LayoutPageRow &row = m_rows[i];
        QTreeWidgetItem *item = m_table->topLevelItem(int(i));
        item->setText(NumberColumn, QString::number(row.displayPageNumber()));
        item->setText(NameColumn, row.pageName);
        item->setCheckState(ShownColumn, checkState(row.shown));
        // Replaces an item's default flags, so the texts can't be edited or dragged. A row that is
        // not enabled also refuses the click on its box.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (row.enabled)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
    }
    const bool anySelected = m_document && !m_document->selectedDisplayItems().isEmpty();
    m_allPages->setEnabled(anySelected && !m_rows.isEmpty());
    m_currentPage->setEnabled(anySelected && !m_rows.isEmpty());
}

void ElementLayoutPagesTab::rowChanged(QTreeWidgetItem *item, int column)
{
    // Passes on only changes of the box made outside refresh. The item's new tick isn't read:
    // clickRow decides from the row whether to show or remove.
    if (m_refreshing || column != ShownColumn)
        return;
    clickRow(m_table->indexOfTopLevelItem(item));
}

void ElementLayoutPagesTab::clickRow(int index)
{
    // The table may already have flipped the box, so a refused click redraws the rows to put it
    // back. An item that isn't at the top level gives index -1 and ends here too.
    if (index < 0 || index >= m_rows.size() || !m_rows[index].enabled) {
        m_refresh.refreshNow();
        return;
    }
    // A copy, because a refresh during the change replaces m_rows and would leave a reference
    // dangling. Name and change both ask this copy, so they agree.
    const LayoutPageRow row = m_rows[index];
    changePages(row.clickShows() ? "ShowOnLayoutPageActionName" : "RemoveFromLayoutPageActionName",
                [&row](const QList<DisplayItem *> &selection) {
                    showOnLayoutPage(*row.page, selection, row.clickShows());
                });
}

void ElementLayoutPagesTab::showOnAllPages()
{
    // Copied for the same reason as in clickRow. Disabled rows are included, as adding can't leave
    // an element without a page.
    const QList<LayoutPageRow> rows = m_rows;
    changePages("ShowOnAllLayoutPagesActionName", [&rows](const QList<DisplayItem *> &selection) {
        for (const LayoutPageRow &row : rows)
            showOnLayoutPage(*row.page, selection, true);
    });
}

// Adds before it removes, so no element is ever on no page.
void ElementLayoutPagesTab::showOnlyOnCurrentPage()
{
    CalendarLayout *layout = m_document ? m_document->currentLayout() : nullptr;
    if (!layout)
        return;
    const int current = layout->currentPage();
    const QList<LayoutPageRow> rows = m_rows;
    changePages("ShowOnlyOnCurrentLayoutPageActionName", [&rows, current](const QList<DisplayItem *> &selection) {
        // With an element on page 2 only and page 5 current, this loop puts it on 5 and the next
        // takes it off 2. In one mixed loop page 2 would come first and leave it on none.
        for (const LayoutPageRow &row : rows) {
            if (row.pageNumber == current)
                showOnLayoutPage(*row.page, selection, true);
        }
        for (const LayoutPageRow &row : rows) {
            if (row.pageNumber != current)
                showOnLayoutPage(*row.page, selection, false);
        }
    });
}

void ElementLayoutPagesTab::changePages(const char *undoKey,
                                        const std::function<void(const QList<DisplayItem *> &)> &change)
{
    // Taken once, so every page in the change gets the same elements.
    const QList<DisplayItem *> selection = m_document ? m_document->selectedDisplayItems() : QList<DisplayItem *>();
    // A box clicked with nothing selected is drawn back to its former state, and no empty undo
    // step is made.
    if (selection.isEmpty()) {
        m_refresh.refreshNow();
        return;
    }
    UndoManager *undo = m_activeDocument.undoManager();
    undo->beginUndoGrouping();
    change(selection);
    // Runs before the group closes, so whatever it registers for undo belongs to the same step.
    m_activeDocument.processChanges();
    undo->endUndoGroupingWithName(localizedUndoActionName(undoKey));
    m_refresh.refreshNow();
}

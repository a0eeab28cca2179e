/*
 * Shows a document's current-page elements and its events in two lists and passes each list's
 * selection on to the document. The lists are filled once, in the constructor, and each row
 * carries the plain address of its object. A selection change reads those addresses back and
 * replaces the document's matching selection, so the objects must live as long as their rows can
 * be selected. Shortcuts lead to save, undo, redo and quit.
 */
#include "HarnessWindow.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentSaving.h"
#include "elements/items/DisplayItem.h"
#include "model/Calendar.h"
#include "model/Event.h"
#include "platform/store/EntityDescription.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// List rows hold their object's address.
template<class Object>
Object *objectOfRow(const QListWidgetItem *row)
{
    // `Object` must be the very pointer type that was turned into void * in fillLists():
    // DisplayItem for elements, ManagedObject for events. The way through void * makes no base
    // class adjustment and no type check.
    return static_cast<Object *>(row->data(Qt::UserRole).value<void *>());
}

} // namespace

HarnessWindow::HarnessWindow(CalendarDocument &document)
    : m_document(document)
    , m_elements(new QListWidget(this))
    , m_events(new QListWidget(this))
{
    setWindowTitle(DocumentLifecycle::displayName(document));
    m_elements->setObjectName(QStringLiteral("elements"));
    m_events->setObjectName(QStringLiteral("events"));
    for (QListWidget *list : {m_elements, m_events})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Elements of the current page"), this));
    layout->addWidget(m_elements);
    layout->addWidget(new QLabel(QStringLiteral("Events"), this));
    layout->addWidget(m_events);
    // Filled before the selection signals are connected, so filling cannot touch the document's
    // selection.
    fillLists();
    connect(m_elements, &QListWidget::itemSelectionChanged, this, &HarnessWindow::elementsSelected);
    connect(m_events, &QListWidget::itemSelectionChanged, this, &HarnessWindow::eventsSelected);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, &HarnessWindow::save);
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this,
            [this] { m_document.undoManager()->undo(); });
    connect(new QShortcut(QKeySequence::Redo, this), &QShortcut::activated, this,
            [this] { m_document.undoManager()->redo(); });
    connect(new QShortcut(QKeySequence::Quit, this), &QShortcut::activated, qApp, &QCoreApplication::quit);
    resize(420, 520);
}

void HarnessWindow::fillLists()
{
    if (CalendarLayout *layout = m_document.currentLayout()) {
        // One count runs over all kinds of element, so two rows of the same entity still differ.
        int number = 1;
        for (DisplayItem *element : layout->displayItemsOnPage(layout->currentPage())) {
            auto *row = new QListWidgetItem(QStringLiteral("%1 %2").arg(element->entity()->name()).arg(number++), m_elements);
            row->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(element)));
        }
    }
    if (Calendar *calendar = m_document.calendar()) {
        for (ManagedObject *event : calendar->allEvents()) {
            auto *row = new QListWidgetItem(static_cast<Event *>(event)->title(), m_events);
            // `event` is stored as a ManagedObject, not as the Event used for the title, and
            // eventsSelected() reads it back as that.
            row->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(event)));
        }
    }
}

void HarnessWindow::selectAllElements()
{
    m_elements->selectAll();
}

void HarnessWindow::selectAllEvents()
{
    m_events->selectAll();
}

void HarnessWindow::elementsSelected()
{
    QList<DisplayItem *> elements;
    for (const QListWidgetItem *row : m_elements->selectedItems())
        elements.append(objectOfRow<DisplayItem>(row));
    m_document.setSelectedDisplayItems(elements);
}

void HarnessWindow::eventsSelected()
{
    // Each row below only adds to the selection, so without this the rows just deselected would
    // stay selected in the document.
    m_document.clearEventListSelection();
    for (const QListWidgetItem *row : m_events->selectedItems())
        m_document.selectEvent(objectOfRow<ManagedObject>(row), SelectionChange::Add);
}

void HarnessWindow::save()
{
    // Ends text editing before the document is written, so that the save comes after the edit is
    // closed.
    m_document.endTextEditing();
    DocumentSaving::saveDocument(m_document);
}

/*
 * Runs a button whose two-item menu fits the current layout's size or margins to its paper. The
 * kind given at construction decides the texts, which fill method runs and which layout call a
 * choice makes, while the item's tag, 0 or 1, is passed on as the paper handling. Nothing about
 * the layout is kept between calls: both filling and choosing ask the active document again, and
 * either may find no layout.
 */
#include "panels/LayoutPaperPopUp.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/printing/PaperDescriptions.h"
#include "elements/items/UndoableEdit.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/PanelsLogging.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QMenu>

namespace {

// The description goes into the localized format even when it is empty, so an item without a known
// size still gets its label.
void describeItem(QAction *item, const QString &formatKey, const QString &description, bool checked)
{
    item->setText(stringWithFormat(ovString(formatKey), {description}));
    item->setChecked(checked);
}

} // namespace

LayoutPaperPopUp::LayoutPaperPopUp(Kind kind, PanelActiveDocumentController &activeDocument, QWidget *parent)
    : QPushButton(parent)
    , m_kind(kind)
    , m_activeDocument(activeDocument)
    , m_menu(new QMenu(this))
{
    setText(ovString(kind == PaperSize ? QStringLiteral("InspectorLayoutPaperSizePopUp")
                                       : QStringLiteral("InspectorLayoutPaperMarginsPopUp")));
    for (int tag = 0; tag < 2; ++tag) {
        QAction *item = m_menu->addAction(QString());
        item->setData(tag);
        item->setCheckable(true);
        // The tag is captured by value, as the loop variable is gone by the time the item is
        // triggered. A click also toggles the checkable item by itself; the next fillMenu sets the
        // mark from the layout again.
        connect(item, &QAction::triggered, this, [this, tag] { choose(tag); });
    }
    // Set once here because this text holds no measurement; fillMarginItems later changes only the
    // item's check mark.
    if (kind == PaperMargins)
        m_menu->actions().at(0)->setText(ovString(QStringLiteral("PaperNoMarginsForMenu")));
    connect(m_menu, &QMenu::aboutToShow, this, &LayoutPaperPopUp::fillMenu);
    setMenu(m_menu);
}

LayoutPaperPopUp::~LayoutPaperPopUp() = default;

QAction *LayoutPaperPopUp::item(int tag) const
{
    // A tag outside the menu gives null instead of failing.
    return m_menu->actions().value(tag);
}

CalendarLayout *LayoutPaperPopUp::currentLayout() const
{
    CalendarDocument *document = m_activeDocument.document();
    return document ? document->currentLayout() : nullptr;
}

void LayoutPaperPopUp::choose(int tag)
{
    CalendarLayout *layout = currentLayout();
    if (!layout) {
        qCWarning(panelsLog, "LayoutPaperPopUp::choose: no current layout to fit to the paper");
        return;
    }
    if (m_kind == PaperSize) {
        // The edit object must stay a named local: it spans the sync call and ends with the
        // branch, which makes the change one named step.
        const UndoableEdit step(*layout, "LayoutSizeToPaperActionName");
        layout->syncSizeToPaperSize(tag);
    } else {
        const UndoableEdit step(*layout, "LayoutMarginsToPaperActionName");
        layout->syncMarginsToPaperMargins(tag);
    }
}

void LayoutPaperPopUp::fillMenu()
{
    const CalendarLayout *layout = currentLayout();
    if (m_kind == PaperSize)
        fillSizeItems(layout);
    else
        fillMarginItems(layout);
}

void LayoutPaperPopUp::fillSizeItems(const CalendarLayout *layout)
{
    const char *const formatKeys[] = {"PaperSizePhysicalForMenu", "PaperSizeImageableForMenu"};
    for (int tag = 0; tag < 2; ++tag) {
        const QSizeF size = layout ? layout->paperSizeForHandling(tag) : QSizeF();
        // Both sides are narrowed to float, so a difference beyond float precision does not cost
        // the check mark. An empty size never counts as a fit.
        const bool fits = layout && !size.isEmpty() && float(layout->width()) == float(size.width())
                          && float(layout->height()) == float(size.height());
        describeItem(item(tag), QLatin1String(formatKeys[tag]), size.isEmpty() ? QString() : paperSizeDescriptionWithSize(size),
                     fits);
    }
}

void LayoutPaperPopUp::fillMarginItems(const CalendarLayout *layout)
{
    const QMargins own = layout ? QMargins(layout->leftMargin(), layout->topMargin(), layout->rightMargin(),
                                           layout->bottomMargin())
                                : QMargins();
    // Without a layout the margins above are all zero as well, so the layout has to be tested too
    // or the item would be ticked.
    item(0)->setChecked(layout && own.isNull());
    const std::optional<QMargins> printer = layout ? layout->paperMarginsForHandling(1) : std::nullopt;
    // No printer margins means an empty description and no tick, whatever the layout's own margins
    // are.
    describeItem(item(1), QStringLiteral("PaperMarginForMenu"), printer ? marginsDescription(*printer) : QString(),
                 printer && own == *printer);
}

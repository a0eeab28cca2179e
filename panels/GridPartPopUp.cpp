/*
 * Lists the grid parts in a combo box and keeps it in step with a GridPartTarget. A choice goes to
 * the target's choosePart, and the target's observers lead back to showPart, which refreshes
 * titles, enabled states and the current entry. Entries are told apart by the part code in their
 * item data, as their text can change.
 */
#include "panels/GridPartPopUp.h"

#include "grids/EditedGridPart.h"
#include "panels/GridPartTarget.h"

#include <QStandardItemModel>

namespace {

const int Parts[] = {
    EditedGridPart::SelectedDays,    EditedGridPart::AllCells,           EditedGridPart::AllDays,
    EditedGridPart::InIntervalDays,  EditedGridPart::OutOfIntervalDays,  EditedGridPart::Title,
    EditedGridPart::DayNames,        EditedGridPart::PageAllCells,       EditedGridPart::PageAllDays,
    EditedGridPart::PageInIntervalDays, EditedGridPart::PageOutOfIntervalDays, EditedGridPart::PageTitle,
    EditedGridPart::PageDayNames,
};

} // namespace

GridPartPopUp::GridPartPopUp(GridPartTarget &target, QWidget *parent)
    : QComboBox(parent)
    , m_target(target)
{
    setObjectName(QStringLiteral("gridPart"));
    // The longest parts, named after a month, are wider than the panel: the
    // pop-up is as wide as the panel lets it be, its menu shows them whole.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    for (int part : Parts) {
        addItem(QString(), part);
        // The whole calendar's parts, then the page's.
        if (part == EditedGridPart::DayNames || part == EditedGridPart::SelectedDays)
            insertSeparator(count());
    }
    // The activated signal comes from the user's choices alone, so the setCurrentIndex in showPart
    // does not choose a part again. showPart then shows the part the target settled on, which may
    // differ from the entry picked.
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_target.choosePart(itemData(index).toInt());
        showPart();
    });
    m_watch = m_target.observe([this] { showPart(); });
    showPart();
}

GridPartPopUp::~GridPartPopUp() = default;

void GridPartPopUp::showPart()
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    for (int index = 0; index < count(); ++index) {
        const QVariant part = itemData(index);
        // Separators count as items but carry no part code.
        if (!part.isValid())
            continue;
        setItemText(index, m_target.partTitle(part.toInt()));
        if (part.toInt() == EditedGridPart::SelectedDays && items)
            items->item(index)->setEnabled(m_target.hasSelectedDays());
    }
    // A code that is not listed gives -1, which leaves no entry current.
    setCurrentIndex(findData(m_target.part()));
    setEnabled(!m_target.grids().isEmpty());
}

/*
 * Fills a combo box with page names and navigation commands, each item carrying an integer tag,
 * and reports the tag of an item the user picks. Setting a layout or a page rebuilds the items
 * from an IntervalMenuWindow, while a negative page puts the work off until the popup opens.
 * Rebuilding is silent and ends by selecting the current page again.
 */
#include "editing/window/OVIntervalNamesPopUpButton.h"

#include "document/CalendarLayout.h"
#include "editing/window/IntervalMenuWindow.h"
#include "platform/strings/LocalizedString.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace {

// Must stay the user role, because addItem stores its data argument there and the tag lookups read
// it back.
constexpr int TagRole = Qt::UserRole;
// A spacer is a thin gap: one space in a 3-point font.
constexpr qreal SpacerFontPointSize = 3;

} // namespace

OVIntervalNamesPopUpButton::OVIntervalNamesPopUpButton(QWidget *parent)
    : KWEndCapPopUpButton(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) { Q_EMIT itemChosen(tagAt(index)); });
}

void OVIntervalNamesPopUpButton::setCalendarLayout(CalendarLayout *layout)
{
    // The layout is not owned. Later rebuilds read through this pointer, so it has to be replaced
    // or cleared before the layout goes away.
    m_calendarLayout = layout;
    rebuildMenu();
}

void OVIntervalNamesPopUpButton::setCurrentPage(int page)
{
    m_currentPage = page;
    // Until the popup opens, the old items and the old selection stay in place.
    if (page < 0)
        m_menuNeedsRebuilding = true;
    else
        rebuildMenu();
}

void OVIntervalNamesPopUpButton::showPopup()
{
    if (m_menuNeedsRebuilding)
        rebuildMenu();
    KWEndCapPopUpButton::showPopup();
}

void OVIntervalNamesPopUpButton::rebuildMenu()
{
    // A call made while a rebuild is running returns at once, so it cannot clear a half-filled
    // menu.
    if (m_rebuildingMenu)
        return;
    const QScopedValueRollback rebuilding(m_rebuildingMenu, true);
    // Clearing and adding items moves the current index, which listeners would otherwise hear as
    // changes.
    const QSignalBlocker quiet(this);
    clear();
    if (m_calendarLayout) {
        const IntervalMenuWindow window = IntervalMenuWindow::forLayout(*m_calendarLayout);
        if (window.hasEarlierPages) {
            addItem(ovString(QStringLiteral("GoToEarlierDate")), GoToEarlierDateTag);
            addSpacer(SpacerBeforePagesTag);
        }
        for (const IntervalMenuWindow::Page &page : window.pages)
            addItem(page.name, page.number);
        if (window.hasLaterPages) {
            addSpacer(SpacerAfterPagesTag);
            addItem(ovString(QStringLiteral("GoToLaterDate")), GoToLaterDateTag);
        }
        insertSeparator(count());
        // Without a tag the separator would read as 0, the number of the first page.
        setItemData(count() - 1, int(SeparatorTag), TagRole);
        addItem(ovString(QStringLiteral("GoToToday")), GoToTodayTag);
        addItem(ovString(QStringLiteral("GoToDate")), GoToDateTag);
        addItem(ovString(QStringLiteral("SetCalendarDuration")), SetCalendarDurationTag);
    }
    m_menuNeedsRebuilding = false;
    selectItemWithTag(m_currentPage);
    updateGeometry();
}

void OVIntervalNamesPopUpButton::addSpacer(int tag)
{
    addItem(QStringLiteral(" "), tag);
    const int index = count() - 1;
    QFont font = this->font();
    font.setPointSizeF(SpacerFontPointSize);
    setItemData(index, font, Qt::FontRole);
    // Disabled so that the gap cannot be chosen like a page.
    if (auto *items = qobject_cast<QStandardItemModel *>(model()))
        items->item(index)->setEnabled(false);
}

QList<int> OVIntervalNamesPopUpButton::itemTags() const
{
    QList<int> tags;
    for (int index = 0; index < count(); ++index)
        tags.append(tagAt(index));
    return tags;
}

int OVIntervalNamesPopUpButton::tagAt(int index) const
{
    return itemData(index, TagRole).toInt();
}

void OVIntervalNamesPopUpButton::selectItemWithTag(int tag)
{
    // Negative tags select nothing. Without that test a current page of -1 would match
    // GoToEarlierDateTag, which is also -1. When nested in rebuildMenu, this blocker leaves
    // signals blocked on its way out.
    const QSignalBlocker quiet(this);
    // A page outside the listed window shows no item.
    setCurrentIndex(tag < 0 ? -1 : findData(tag, TagRole));
}

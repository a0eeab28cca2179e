/*
 * Builds the row of controls under the page and keeps them showing the current layout. Four
 * bindings on the document share one refresh, which reads them all and sets every control but the
 * event list button. In the other direction, clicks on the buttons run window commands by name,
 * while a chosen zoom is written straight through its binding. The event list button gets its
 * state from outside, through showEventListShowing.
 */
#include "editing/window/DocumentBottomBar.h"

#include "document/CalendarLayout.h"
#include "document/LayoutZoom.h"
#include "editing/window/OVIntervalNamesPopUpButton.h"
#include "platform/bindings/BindingOptions.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/store/ManagedObject.h"
#include "widgets/buttons/KWEndCapButton.h"
#include "widgets/images/NamedImages.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>

namespace {

// Grey 215 down to grey 241, as the bars under the pages have always been.
constexpr int BarStartGrey = 215;
constexpr int BarEndGrey = 241;
const QString PopUpCapImage = QStringLiteral("smallsquarepopup");
const QString ButtonCapImage = QStringLiteral("smallsquare");
const QString CurrentLayoutPath = QStringLiteral("calendar.currentLayout");

} // namespace

DocumentBottomBar::DocumentBottomBar(const KeyPathLink &document, std::function<void(const QString &)> perform,
                                     QWidget *parent)
    : KWGradientView(parent)
    , m_perform(std::move(perform))
    , m_magnification(new KWEndCapPopUpButton(this))
    , m_previous(new KWEndCapButton(this))
    , m_next(new KWEndCapButton(this))
    , m_pages(new OVIntervalNamesPopUpButton(this))
    , m_toggleEvents(new KWEndCapButton(this))
{
    setStartColor(QColor(BarStartGrey, BarStartGrey, BarStartGrey));
    setEndColor(QColor(BarEndGrey, BarEndGrey, BarEndGrey));
    setMouseDownCanMoveWindow(true);

    m_magnification->setCapImageName(PopUpCapImage);
    m_pages->setCapImageName(PopUpCapImage);
    m_previous->setCapImageName(ButtonCapImage);
    m_next->setCapImageName(ButtonCapImage);
    for (KWEndCapButton *button : {m_previous, m_next}) {
        button->setAutoShadeImages(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_magnification->setAutoShadeImages(true);
    m_pages->setAutoShadeImages(true);
    // The page has the keyboard: a pop-up takes it only when clicked, never
    // from the window's set-up nor from Tab.
    m_magnification->setFocusPolicy(Qt::ClickFocus);
    m_pages->setFocusPolicy(Qt::ClickFocus);
    m_previous->setImage(NamedImages::image(QStringLiteral("previousPage")));
    m_next->setImage(NamedImages::image(QStringLiteral("nextPage")));
    m_previous->setAccessibleName(tr("Previous page"));
    m_next->setAccessibleName(tr("Next page"));

    const QLocale locale;
    // Each item carries its step as data, so the refresh can find the item by the layout's scale
    // and a choice can write the same number back.
    for (const double step : LayoutZoomSteps)
        m_magnification->addItem(locale.toString(step, 'f', 0) + QStringLiteral(" %"), step);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(2);
    row->addWidget(m_magnification);
    // This stretch and its equal after the next button share the spare width, which holds the page
    // controls between the zoom and the event list button.
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_pages);
    row->addWidget(m_next);
    row->addStretch(1);
    row->addWidget(m_toggleEvents);

    // Shows the event list's state: pressed while the list shows.
    m_toggleEvents->setCapImageName(ButtonCapImage);
    m_toggleEvents->setAutoShadeImages(true);
    m_toggleEvents->setFocusPolicy(Qt::NoFocus);
    m_toggleEvents->setCheckable(true);
    m_toggleEvents->setImage(NamedImages::image(QStringLiteral("eventsList")));
    m_toggleEvents->setAccessibleName(tr("Events list"));
    // A click emits this signal but setChecked does not, so showing the list's state never runs
    // the command again.
    connect(m_toggleEvents, &QAbstractButton::clicked, this, [this] { m_perform(QStringLiteral("toggleEventsList:")); });

    // Emitted for a user's choice and not for setCurrentIndex, so a refresh does not write the
    // zoom back.
    connect(m_magnification, &QComboBox::activated, this, &DocumentBottomBar::chooseMagnification);
    connect(m_previous, &QAbstractButton::clicked, this,
            [this] { m_perform(QStringLiteral("previousLayoutInterval:")); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_perform(QStringLiteral("nextLayoutInterval:")); });

    const QString layoutKey = CurrentLayoutPath + QLatin1Char('.');
    // The refresh reads all four bindings, so its first direct call waits until the last one is
    // made.
    m_layout = bind(document, CurrentLayoutPath);
    m_scale = bind(document, layoutKey + CalendarLayout::keys().scale.name());
    m_pageNumber = bind(document, layoutKey + CalendarLayout::keys().currentPage.name(), QStringLiteral("LayoutPageVT"));
    m_pageCount = bind(document, layoutKey + CalendarLayout::keys().layoutPageCount.name());
    showBoundLayout();
}

DocumentBottomBar::~DocumentBottomBar() = default;

DocumentBottomBar::Binding DocumentBottomBar::bind(const KeyPathLink &document, const QString &keyPath,
                                                   const QString &valueTransformerName)
{
    // Binding declares its observation after its value, so the observation is destroyed before the
    // value it watches.
    Binding binding;
    binding.value = bindValue(document, keyPath, {.valueTransformerName = valueTransformerName});
    // A change of layout changes every binding in the same turn; each shows
    // the whole layout, so the order they are told in does not matter.
    binding.observation = binding.value->observe([this] { showBoundLayout(); });
    return binding;
}

// Null when the bound value holds no CalendarLayout; the refresh then shows the empty state.
CalendarLayout *DocumentBottomBar::boundLayout() const
{
    return dynamic_cast<CalendarLayout *>(KeyPathLink::fromValue(m_layout.value->value()).managedObject());
}

void DocumentBottomBar::showBoundLayout()
{
    CalendarLayout *layout = boundLayout();
    // Without a layout, -1 and 0 turn both buttons off. On page 1 of 3 only next is enabled, on
    // page 3 only previous. The lower bound on next is needed because -1 is less than 0 and would
    // otherwise enable it.
    const int pageNumber = layout ? m_pageNumber.value->value().toInt() : -1;
    const int pageCount = layout ? m_pageCount.value->value().toInt() : 0;
    m_previous->setEnabled(pageNumber > 1);
    m_next->setEnabled(pageNumber >= 1 && pageNumber < pageCount);
    m_magnification->setEnabled(layout);
    {
        const QSignalBlocker quiet(m_magnification);
        // A zoom that is not one of the steps makes findData return -1, which leaves no item
        // selected, as with no layout.
        m_magnification->setCurrentIndex(layout ? m_magnification->findData(m_scale.value->value().toDouble()) : -1);
    }
    const bool layoutChanged = m_pages->calendarLayout() != layout;
    if (layoutChanged)
        m_pages->setCalendarLayout(layout);
    // The pop-up's items carry the pages' indexes.
    const int pageIndex = pageNumber >= 1 ? pageNumber - 1 : -1;
    // The full update is for a change of layout, page or count. Otherwise the item is just
    // selected again, which brings the page's title back after a command item was picked. The
    // shown count starts at -1, so the first refresh takes the full path even without a layout.
    // Page 3 has index 2.
    if (layoutChanged || pageIndex != m_pages->currentPage() || pageCount != m_shownPageCount)
        m_pages->setCurrentPage(pageIndex);
    else
        m_pages->selectItemWithTag(pageIndex);
    m_shownPageCount = pageCount;
}

// The item's data is the step stored at construction. An index below zero, or a binding that
// cannot be edited, leaves the zoom as it is.
void DocumentBottomBar::chooseMagnification(int index)
{
    // The zoom is the view's, not the document's: it makes no undo step.
    if (index >= 0 && m_scale.value->isEditable())
        m_scale.value->setValue(m_magnification->itemData(index));
}

void DocumentBottomBar::showEventListShowing(bool showing)
{
    const QSignalBlocker quiet(m_toggleEvents);
    m_toggleEvents->setChecked(showing);
}

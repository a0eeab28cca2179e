#include "editing/window/DocumentBottomBar.h"

#include "document/CalendarLayout.h"
#include "document/LayoutZoom.h"
#include "editing/window/OVIntervalNamesPopUpButton.h"
#include "widgets/buttons/KWEndCapButton.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>

namespace {

// Grey 215 down to grey 241, as the bars under the pages have always been.
constexpr int BarStartGrey = 215;
constexpr int BarEndGrey = 241;
const QString PopUpCapImage = QStringLiteral("smallsquarepopup");
const QString ButtonCapImage = QStringLiteral("smallsquare");

} // namespace

DocumentBottomBar::DocumentBottomBar(std::function<void(const QString &)> perform, QWidget *parent)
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
    m_previous->setText(QStringLiteral("◀"));
    m_next->setText(QStringLiteral("▶"));
    m_previous->setAccessibleName(tr("Previous page"));
    m_next->setAccessibleName(tr("Next page"));

    const QLocale locale;
    for (const double step : LayoutZoomSteps)
        m_magnification->addItem(locale.toString(step, 'f', 0) + QStringLiteral(" %"), step);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(2);
    row->addWidget(m_magnification);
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
    m_toggleEvents->setText(QStringLiteral("☰"));
    m_toggleEvents->setAccessibleName(tr("Events list"));
    connect(m_toggleEvents, &QAbstractButton::clicked, this, [this] { m_perform(QStringLiteral("toggleEventsList:")); });

    connect(m_magnification, &QComboBox::activated, this, &DocumentBottomBar::chooseMagnification);
    connect(m_previous, &QAbstractButton::clicked, this,
            [this] { m_perform(QStringLiteral("previousLayoutInterval:")); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_perform(QStringLiteral("nextLayoutInterval:")); });
}

void DocumentBottomBar::showLayout(CalendarLayout *layout)
{
    m_layout = layout;
    m_previous->setEnabled(layout && layout->canGoToPreviousPage());
    m_next->setEnabled(layout && layout->canGoToNextPage());
    m_magnification->setEnabled(layout);
    {
        const QSignalBlocker quiet(m_magnification);
        m_magnification->setCurrentIndex(layout ? m_magnification->findData(layout->scale()) : -1);
    }
    if (m_pages->calendarLayout() != layout)
        m_pages->setCalendarLayout(layout);
    m_pages->setCurrentPage(layout ? layout->currentPage() : -1);
}

void DocumentBottomBar::chooseMagnification(int index)
{
    // The zoom is the view's, not the document's: it makes no undo step.
    if (m_layout && index >= 0)
        m_layout->setScale(m_magnification->itemData(index).toDouble());
}

void DocumentBottomBar::showEventListShowing(bool showing)
{
    const QSignalBlocker quiet(m_toggleEvents);
    m_toggleEvents->setChecked(showing);
}

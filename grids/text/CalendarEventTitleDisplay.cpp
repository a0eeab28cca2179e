#include "grids/text/CalendarEventTitleDisplay.h"

#include "grids/text/EventTitleDisplayDelegate.h"
#include "model/Event.h"

#include <QCoreApplication>

namespace {

// A month of day cells holds a few hundred titles.
constexpr qsizetype KeptLayouts = 1024;
// The title reaches below its picture by this much.
constexpr qreal PictureTitleExtra = 3.0;

std::optional<EventTitleLayout::Picture> pictureOf(const Event &event)
{
    if (!event.hasImage())
        return std::nullopt;
    return EventTitleLayout::Picture{event.imageLocX(), event.imageWidth(), event.imageHeight()};
}

// The title after its first `lead` characters and the spaces that follow
// them.
AttributedString withoutLead(const AttributedString &title, int lead)
{
    const QString &text = title.string();
    int start = lead;
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    return title.substring({start, int(text.size()) - start});
}

} // namespace

CalendarEventTitleDisplay::CalendarEventTitleDisplay()
    : m_layouts(KeptLayouts)
{
    // The layouts hold fonts: they go with the application, while its fonts
    // still stand.
    qAddPostRoutine([] { sharedCalendarEventTitleDisplay().m_layouts.clear(); });
}

CalendarEventTitleDisplay &CalendarEventTitleDisplay::sharedCalendarEventTitleDisplay()
{
    static CalendarEventTitleDisplay shared;
    return shared;
}

QRectF CalendarEventTitleDisplay::calcTitleOfEvent(Event &event, const CalendarDate &fromDate,
                                                   const CalendarDate &throughDate, const QRectF &dayRect,
                                                   const Region &obstacles, EventTitleDisplayDelegate *delegate,
                                                   QRectF *imageRect, QPainter *painter)
{
    return showTitle(event, {fromDate, throughDate, dayRect, dayRect.bottom()}, obstacles, delegate, imageRect,
                     painter);
}

QRectF CalendarEventTitleDisplay::measureTitleInCutDay(Event &event, const CalendarDate &fromDate,
                                                       const CalendarDate &throughDate, const QRectF &dayRect,
                                                       qreal uncutBottom, const Region &obstacles,
                                                       EventTitleDisplayDelegate *delegate)
{
    return showTitle(event, {fromDate, throughDate, dayRect, uncutBottom}, obstacles, delegate, nullptr, nullptr);
}

std::shared_ptr<const EventTitleLayout> CalendarEventTitleDisplay::layoutFor(const EventTitleLayout::Key &key,
                                                                             qreal uncutHeight)
{
    return m_layouts.layoutFor(key, [this, &key, uncutHeight] {
        if (uncutHeight > key.daySize.height()) {
            EventTitleLayout::Key uncut = key;
            uncut.daySize.setHeight(uncutHeight);
            if (const std::shared_ptr<const EventTitleLayout> whole = m_layouts.kept(uncut))
                if (std::shared_ptr<const EventTitleLayout> cut = EventTitleLayout::cutShort(whole, key.daySize.height()))
                    return cut;
        }
        return std::make_shared<const EventTitleLayout>(key);
    });
}

QRectF CalendarEventTitleDisplay::showTitle(Event &event, const Day &day, const Region &obstacles,
                                            EventTitleDisplayDelegate *delegate, QRectF *imageRect, QPainter *painter)
{
    const QRectF &dayRect = day.rect;
    m_heldAllText = false;
    m_ranOutOfRoom = false;
    m_showedText = false;
    m_shownLength = 0;
    // An event whose title was never stored (or imported without one) shows
    // as an empty title, not as no room for it.
    EventTitleText title = delegate ? delegate->titleOfEvent(event, day.from) : EventTitleText{event.titleAttributedString()};
    if (title.text.string().isNull())
        title.text = AttributedString(QStringLiteral(""));
    const QString lead = title.text.string().left(title.lead);
    EventTitleLayout::Key key{std::move(title.text), dayRect.size(), obstacles.translated(-dayRect.topLeft()),
                              pictureOf(event)};
    const qreal uncutHeight = day.uncutBottom - dayRect.top();
    std::shared_ptr<const EventTitleLayout> layout = layoutFor(key, uncutHeight);
    // A start time is never broken or cut: where the title's first line
    // cannot hold it whole, the title goes without it.
    if (!lead.isEmpty() && !layout->firstLineText().startsWith(lead)) {
        key.title = withoutLead(key.title, int(lead.size()));
        layout = layoutFor(key, uncutHeight);
    }

    // A title of which not one line finds room takes none: the event shows
    // nothing of itself, not an empty frame.
    const bool noRoom = !key.title.isEmpty() && layout->usedRect().isNull();
    QRectF titleRect = noRoom ? QRectF() : layout->usedRect().translated(dayRect.topLeft());
    const bool pictured = key.picture && !noRoom;
    QRectF pictureRect;
    if (pictured) {
        pictureRect = layout->pictureRect().translated(dayRect.topLeft());
        titleRect.setHeight(std::max(titleRect.height(), pictureRect.height() + PictureTitleExtra));
    }
    if (const qreal excess = titleRect.bottom() - dayRect.bottom(); excess > 0) {
        titleRect.setHeight(std::max(titleRect.height() - excess, 0.0));
        if (pictured)
            pictureRect.setHeight(std::max(pictureRect.height() - excess, 0.0));
    }

    const bool drawsText = (!delegate || !delegate->isEventBeingEdited(event)) && titleRect.width() != 0
        && titleRect.height() != 0;
    if (delegate)
        titleRect = delegate->willDrawTitleForEvent(event, titleRect, pictureRect, day.from, day.through, dayRect,
                                                    painter);
    if (drawsText && painter)
        layout->drawGlyphs(*painter, dayRect.topLeft());

    m_heldAllText = key.title.isEmpty() || layout->heldAllText();
    m_ranOutOfRoom = !m_heldAllText && layout->ranOutOfRoom();
    m_showedText = !noRoom && layout->showsText();
    m_shownLength = noRoom ? 0 : layout->shownLength();
    if (imageRect)
        *imageRect = pictureRect;
    return titleRect;
}

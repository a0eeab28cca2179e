/*
 * Lays out styled text for a rectangle and keeps the result, so that measuring a text and then
 * drawing it with the same size and padding needs one layout. Both calls go through layoutOf(),
 * which also records whether the text fitted; heldAllText() therefore has to be read before the
 * next text is measured or drawn.
 */
#include "grids/text/CalendarElementTitleDisplay.h"

#include "grids/text/Typesetter.h"
#include "platform/text/UserFont.h"

#include <QCoreApplication>

namespace {

// A page holds a few titled grids.
constexpr qsizetype KeptElementTitleLayouts = 64;
// The font of text that names none.
constexpr qreal DefaultFontSize = 12.0;

} // namespace

CalendarElementTitleDisplay::CalendarElementTitleDisplay()
    : m_layouts(KeptElementTitleLayouts)
{
    // The layouts hold fonts: they go with the application, while its fonts
    // still stand.
    qAddPostRoutine([] { sharedCalendarElementTitleDisplay().m_layouts.clear(); });
}

CalendarElementTitleDisplay &CalendarElementTitleDisplay::sharedCalendarElementTitleDisplay()
{
    // Made on first use, which also registers the clean-up in the constructor.
    static CalendarElementTitleDisplay shared;
    return shared;
}

std::shared_ptr<const TextLayoutManager> CalendarElementTitleDisplay::layoutOf(const LayoutKey &key)
{
    const std::shared_ptr<const TextLayoutManager> layout = m_layouts.layoutFor(key, [&key] {
        auto made = std::make_shared<TextLayoutManager>(key.string, defaultFont());
        TextContainer container(key.size);
        container.setLineFragmentPadding(key.lineFragmentPadding);
        made->layOut(container, Typesetter());
        return made;
    });
    // Set for kept layouts as well as new ones, so the answer belongs to this text and not to the
    // last one laid out.
    m_heldAllText = layout->heldAllText();
    return layout;
}

QFont CalendarElementTitleDisplay::defaultFont()
{
    return userFontOfSize(DefaultFontSize);
}

QSizeF CalendarElementTitleDisplay::sizeOfAttributedString(const AttributedString &string, const QRectF &rect)
{
    return layoutOf({string, rect.size(), TextContainer::DefaultLineFragmentPadding})->usedRect().size();
}

void CalendarElementTitleDisplay::drawAttributedString(QPainter &painter, const AttributedString &string,
                                                       const QRectF &rect, qreal lineFragmentPadding)
{
    // The position is no part of the key and comes in only here: text drawn at another place in a
    // rectangle of equal size uses the same layout.
    layoutOf({string, rect.size(), lineFragmentPadding})->drawGlyphs(painter, rect.topLeft());
}

size_t qHash(const CalendarElementTitleDisplay::LayoutKey &key, size_t seed)
{
    // Strings that differ only in their attributes share a hash; the key's equality, which
    // compares the whole attributed string, tells them apart.
    return qHashMulti(seed, key.string.string(), key.size.width(), key.size.height(), key.lineFragmentPadding);
}

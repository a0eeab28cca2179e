/*
 * Paints, measures and edits the title cells of the event list. Painting and measuring both cut
 * the title at its first line break and both leave TextInset free only when the row has an event,
 * so a column sized by the one fits what the other draws. Both are const yet fill mutable caches:
 * icons stay until resetEventImages(), text measures until another font is asked for.
 */
#include "editing/eventlist/EventTitleDelegate.h"

#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventKindIcon.h"
#include "editing/eventlist/EventTableCellColors.h"
#include "model/Event.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace {

const Event *eventOf(const QModelIndex &index)
{
    // The model hands the event over as a number holding its address; a row without one converts
    // to 0, so callers must test for null.
    return reinterpret_cast<const Event *>(index.data(CalendarEventArrayController::EventRole).value<quintptr>());
}

// Up to the first line break of any kind.
QString firstLine(const QString &text)
{
    // A "\r\n" pair is cut at its '\r'; text without a break comes back whole.
    const auto end = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    return text.left(end - text.cbegin());
}

} // namespace

QImage EventTitleDelegate::iconFor(const Event &event) const
{
    const EventKindIcon::Kind kind = EventKindIcon::kindOf(event);
    const bool allDay = event.allDay();
    const QColor tint = EventKindIcon::tintOf(event);
    // Doubling the kind leaves the lowest bit for the all-day state: kind 3 gives 6 when timed and
    // 7 when all-day, so no two pairs collide.
    const IconKey key{quint64(tint.rgba64()), int(kind) * 2 + int(allDay)};
    if (const auto found = m_icons.constFind(key); found != m_icons.cend())
        return *found;
    return *m_icons.insert(key, EventKindIcon::tinted(kind, allDay, tint));
}

void EventTitleDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect frame = option.rect;
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    QRect textFrame = frame;
    if (const Event *event = eventOf(index)) {
        const QImage icon = iconFor(*event);
        // Dividing by 2.0 keeps half points: a 15 high icon in a 20 high row starts 2.5 down.
        painter->drawImage(QPointF(frame.x() + IconInset, frame.y() + (frame.height() - icon.height()) / 2.0), icon);
        textFrame.adjust(TextInset, 0, 0, 0);
    }
    painter->save();
    painter->setFont(option.font);
    painter->setPen(eventTableCellTextColor(option));
    // The 2 taken off is the shift the text is drawn with below, so the elided text ends inside
    // the frame.
    const QString text = option.fontMetrics.elidedText(firstLine(index.data(Qt::DisplayRole).toString()),
                                                       Qt::ElideRight, textFrame.width() - 2);
    painter->drawText(textFrame.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

QSize EventTitleDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString line = firstLine(index.data(Qt::DisplayRole).toString());
    // The text's inset on either side of it.
    const int text =
        m_textWidths.width(line, option.font, [&] { return option.fontMetrics.horizontalAdvance(line); }) + 4;
    // The base class measures through initStyleOption(), which leaves one line of text; the first
    // row measured sets the height for every row in that font.
    const int height = m_textWidths.lineHeight(option.font,
                                               [&] { return QStyledItemDelegate::sizeHint(option, index).height(); });
    // A 50 wide title with an icon asks for 24 + 54 = 78; paint() then has 78 - 24 - 2 = 52 for it
    // and elides nothing.
    return {(eventOf(index) ? TextInset : 0) + text, height};
}

void EventTitleDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = firstLine(option->text);
}

QWidget *EventTitleDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (!editor)
        return nullptr;
    // The table draws its rows' selection itself and makes its own highlight
    // transparent; the editor's selected text would come out white on white.
    QPalette palette = editor->palette();
    const QPalette desktop = QApplication::palette(editor);
    // All three groups are set, so the highlight also holds while the window is inactive.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Highlight, desktop.brush(group, QPalette::Highlight));
    editor->setPalette(palette);
    return editor;
}

void EventTitleDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    editor->setGeometry(option.rect.adjusted(TextInset, 0, 0, 0));
}

#include "elements/tokenviews/OVDateTokenTextView.h"

#include "elements/tokens/DateTokenKinds.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenString.h"
#include "elements/tokenviews/TokenViewConstants.h"
#include "model/ModelConstants.h"
#include "platform/strings/LocalizedString.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

struct DateElementItem
{
    const char *titleKey;
    int tag;
};

const DateElementItem DateElementItems[] = {
    {"InsertWeekDay", InsertWeekDayTag},
    {"InsertMonthDay", InsertMonthDayTag},
    {"InsertMonth", InsertMonthTag},
    {"InsertYear", InsertYearTag},
    {"InsertYearRange", InsertYearRangeTag},
};

// This year's token, the middle text, next year's token: one edit.
AttributedString yearRange()
{
    AttributedString range = *tokenStringWithToken(OVDateToken::yearToken());
    range.appendString(localizedString(QStringLiteral("InsertYearRangeMiddleString"), OVStringsTable));
    const auto nextYear = OVDateToken::yearToken();
    nextYear->setTypeFlags(DateTokenNextYearFlag);
    appendToken(range, nextYear);
    return range;
}

} // namespace

OVDateTokenTextView::OVDateTokenTextView(QWidget *parent)
    : KWTokenTextView(parent)
{
}

QMenu *OVDateTokenTextView::createContextMenu(const QPoint &position)
{
    QMenu *menu = createStandardContextMenu(position);
    menu->addSeparator();
    const QString title = localizedString(QStringLiteral("InsertDateElement"), OVStringsTable);
    QMenu *submenu = menu->addMenu(title);
    for (const DateElementItem &item : DateElementItems) {
        QAction *action = submenu->addAction(localizedString(QLatin1String(item.titleKey), OVStringsTable));
        action->setData(item.tag);
        action->setEnabled(validateDateElementTag(item.tag));
        connect(action, &QAction::triggered, this, [this, tag = item.tag] { addDateElement(tag); });
    }
    return menu;
}

bool OVDateTokenTextView::validateDateElementTag(int tag)
{
    return std::any_of(std::begin(DateElementItems), std::end(DateElementItems),
                       [tag](const DateElementItem &item) { return item.tag == tag; });
}

void OVDateTokenTextView::addDateElement(int tag)
{
    switch (tag) {
    case InsertWeekDayTag:
        insertToken(OVDateToken::weekDayToken());
        break;
    case InsertMonthDayTag:
        insertToken(OVDateToken::monthDayToken());
        break;
    case InsertMonthTag:
        insertToken(OVDateToken::monthToken());
        break;
    case InsertYearTag:
        insertToken(OVDateToken::yearToken());
        break;
    case InsertYearRangeTag:
        insertText(yearRange());
        break;
    default:
        break;
    }
}

void OVDateTokenTextView::cancelEdit()
{
    Q_EMIT editCancelled();
}

void OVDateTokenTextView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelEdit();
        event->accept();
        return;
    }
    KWTokenTextView::keyPressEvent(event);
}

void OVDateTokenTextView::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createContextMenu(documentPoint(event->pos()).toPoint()));
    menu->exec(event->globalPos());
}

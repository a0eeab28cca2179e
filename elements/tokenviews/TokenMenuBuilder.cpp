#include "elements/tokenviews/TokenMenuBuilder.h"

#include <QMenu>

void TokenMenuBuilder::fillMenu(QMenu &menu, const TokenMenu &items, const KWTokenPointer &token)
{
    for (const TokenMenuItem &item : items) {
        if (item.kind == TokenMenuItem::Kind::Separator) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(item.title);
        action->setData(item.tag);
        if (item.kind == TokenMenuItem::Kind::Header) {
            action->setEnabled(false);
            continue;
        }
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        const std::weak_ptr<KWToken> target = token;
        QObject::connect(action, &QAction::triggered, &menu, [target, item] {
            if (const KWTokenPointer token = target.lock())
                token->performMenuAction(item);
        });
    }
}

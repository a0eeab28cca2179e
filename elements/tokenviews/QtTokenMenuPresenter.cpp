#include "elements/tokenviews/QtTokenMenuPresenter.h"

#include <QMenu>

void QtTokenMenuPresenter::popUpMenu(QMenu &menu, const QPoint &globalPosition)
{
    menu.exec(globalPosition);
}

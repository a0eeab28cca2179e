#pragma once

#include <QPoint>

class QMenu;

// Shows a token's pop-up menu and returns once it has closed and the chosen
// item (if any) has acted. The views use QtTokenMenuPresenter; tests choose
// items, or change the text while the menu is open, without a menu on screen.
class TokenMenuPresenter
{
public:
    virtual ~TokenMenuPresenter() = default;
    virtual void popUpMenu(QMenu &menu, const QPoint &globalPosition) = 0;
};

#pragma once

#include "elements/tokenviews/TokenMenuPresenter.h"

// Runs the menu modally where the mouse went down.
class QtTokenMenuPresenter : public TokenMenuPresenter
{
public:
    void popUpMenu(QMenu &menu, const QPoint &globalPosition) override;
};

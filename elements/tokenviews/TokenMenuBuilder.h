#pragma once

#include "elements/tokens/KWToken.h"

class QMenu;

// Turns a token's menu description into QMenu actions: headers disabled,
// the checked choice with a check mark, each choice's tag as its action's
// data; choosing one hands the item back to the token.
class TokenMenuBuilder
{
public:
    static void fillMenu(QMenu &menu, const TokenMenu &items, const KWTokenPointer &token);
};

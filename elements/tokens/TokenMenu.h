#pragma once

#include <QList>
#include <QString>

// What choosing a menu item asks of its token.
enum class TokenMenuAction {
    None,
    ChangeSubtype,     // the item's tag becomes the token's form
    ChangeYearDisplay, // the item's tag says which year a year token shows
    EditIntervalNames, // opens the editor of the calendar's month and week-day names
};

// One entry of a token's pop-up menu. Headers are disabled labels with tag -1;
// choices carry the action and the tag that it is given.
struct TokenMenuItem
{
    enum class Kind { Header, Choice, Separator };

    Kind kind = Kind::Choice;
    QString title;
    int tag = -1;
    TokenMenuAction action = TokenMenuAction::None;
    bool checked = false;

    bool operator==(const TokenMenuItem &) const = default;
};

// A token's pop-up menu as data: the model describes it, the token text views
// show it as a QMenu and hand the chosen item back to the token.
using TokenMenu = QList<TokenMenuItem>;

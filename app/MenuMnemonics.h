#pragma once

class QMenu;

// Gives every item of a menu that has no keyboard mnemonic one of its own:
// the first letter of one of its words not yet taken in the menu, else any
// letter not yet taken. Items whose titles change as the menu opens get
// theirs again each time.
class MenuMnemonics
{
public:
    static void assign(QMenu &menu);
};

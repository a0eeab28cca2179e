#pragma once

#include <QString>

// The user's own data of the program, "Orvane" in the desktop's data folder
// (~/.local/share/Orvane): their templates and their holiday lists.
class UserData
{
public:
    // `relative` inside that folder, whether it exists or not.
    static QString path(const QString &relative);
};

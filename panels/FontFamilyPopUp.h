#pragma once

#include <QComboBox>

// The installed font families by their plain names: where two foundries make
// a family, Qt lists it once for each ("URW Bookman [urw]"), here it is one
// entry, named as the family is named everywhere else. A family typed in or
// given that is not installed is shown as it is.
class FontFamilyPopUp : public QComboBox
{
public:
    explicit FontFamilyPopUp(QWidget *parent = nullptr);

    // Shows the family plainly; nothing for an empty one.
    void setCurrentFamily(const QString &family);
};

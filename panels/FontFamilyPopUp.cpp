/*
 * Fills an editable combo box with the installed font families under their plain names, and shows
 * a given family by its entry or, without one, as plain text.
 */
#include "panels/FontFamilyPopUp.h"

#include "platform/text/FontFamilyName.h"

#include <QFontDatabase>

FontFamilyPopUp::FontFamilyPopUp(QWidget *parent)
    : QComboBox(parent)
{
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        families.append(plainFontFamily(family));
    families.removeDuplicates();
    addItems(families);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void FontFamilyPopUp::setCurrentFamily(const QString &family)
{
    const QString plain = plainFontFamily(family);
    const int index = plain.isEmpty() ? -1 : findText(plain);
    setCurrentIndex(index);
    // Comes after setCurrentIndex, because an index of -1 clears the edit text and would wipe the
    // family's name.
    if (index < 0)
        setEditText(plain);
}

#pragma once

#include "elements/tokenviews/KWTokenTextView.h"

class QMenu;

// The token text view of titles that hold date tokens: its context menu
// offers to insert a date token (or a range of years), and Escape abandons
// the edit. The page's in-place title editor is one.
class OVDateTokenTextView : public KWTokenTextView
{
    Q_OBJECT
public:
    explicit OVDateTokenTextView(QWidget *parent = nullptr);

    // The editing menu for a point in document coordinates, ending in a separator and the "InsertDateElement"
    // submenu; the caller owns it.
    QMenu *createContextMenu(const QPoint &position);
    // Whether a tag of that submenu inserts something.
    static bool validateDateElementTag(int tag);
    // Inserts at the selection the date token the submenu's tag names;
    // nothing for other tags.
    void addDateElement(int tag);

    // Asks the owner to abandon the edit (editCancelled()).
    void cancelEdit();

Q_SIGNALS:
    void editCancelled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

#pragma once

#include "elements/items/DisplayItem.h"

class OVDateTokenTextView;
class QPainter;

// A note on the page (entity "Note"): a box of free text, or a picture
// element, the same kind whose picture fills the box, with an optional
// caption. Notes have their own built-in looks, follow the look the user
// saved for their type, and edit their text in place on a double click.
class Note : public DisplayItem
{
public:
    enum NoteType {
        TextNote = 0,
        PictureNote = 1,
    };

    struct Attributes : DisplayItem::Attributes
    {
        using enum AttributeUse;
        // One of NoteType; set without an undo step of its own.
        Attribute<Note, int> noteType{this, "noteType", Copied};
    };
    static const Attributes &keys();

    int noteType() const { return value(keys().noteType); }
    void setNoteType(int type) { setValue(keys().noteType, type); }

    // A text note: 200 by 60, with the new-note text.
    void setupAfterInsert() override;
    // What the command that adds a picture element calls instead: 200 by
    // 200, without text.
    void pictureElementSetupAfterInsert();
    AttributedString defaultAttributedTitle() const override;

    // Adds the entity's name, so that a paste makes a note again.
    QVariantMap dictionaryRepresentation() const override;

    // The built-in look of the note's type, over the model's defaults; the
    // saved look of the type wins over it for new notes.
    void setupAppearanceAfterInsert() override;
    void restoreToDefaultAppearance() override;
    void setFactoryAppearance() override;
    // Pale yellow, shadowed, rounded, without a frame line.
    void setFactoryNoteAppearance();
    // Unfilled, square, without a frame line; the picture centred.
    void setFactoryPictureAppearance();

    bool canDrawOddFrameShapes() const override { return true; }
    // The whole block: the text, and a picture element's picture written
    // beside the page (NoteHtml).
    QString htmlRepresentation(QVariantMap &options) override;
    // Where the text goes: inside the corners' curve and the margins, and 4
    // points further in; page coordinates of the unturned element.
    QRectF titleRect() const override;

    // The text; nothing while the note's own text is edited in place.
    void drawContent(QPainter &painter, ElementSelection selection) override;
    // Over the cached look, on the screen only: a picture element without a
    // picture or caption shows the no-picture message centred, so the empty
    // frame can be found (one whose picture cannot be read too: the page
    // view's tooltip over it tells why); on paper, in a picture file or on
    // the web it is empty.
    void noncachedFinalDraw(QPainter &painter) override;
    // A double click on a selected note edits its text.
    bool handleMouseDown(int clickCount, ElementSelection wasSelected, TitleEditorHost &view) override;
    // Edits the text in place over the text area, widened by 6 on each side.
    OVDateTokenTextView *editTitleInView(TitleEditorHost &view, TitleSelection selection);

    void setCalendarLayout(ManagedObject *layout) override;
    // A note on one page is that page's own: a new page next to it gets a copy.
    bool isCopiedOntoNewPages() const override { return true; }

private:
    QByteArray savedLookOfType() const;
    // Whether the note has a picture that draws, as far as it was tried.
    bool showsPicture() const;
    // The picture as the note shows it; null without one.
    QImage pictureAsShown();
};

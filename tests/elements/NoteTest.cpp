#include "DisplayItemFixture.h"
#include "support/WidgetTitleEditorHost.h"
#include "elements/items/Note.h"
#include "support/NewNote.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenString.h"
#include "graphics/ColorAdditions.h"
#include "model/CalendarImage.h"
#include "platform/text/PageResolution.h"
#include "platform/text/TextConstants.h"
#include "support/DejaVuSans.h"
#include "support/RenderOutput.h"

#include <QPainter>

namespace {

class NoteTest : public DisplayItemTest
{
protected:
    Note *newNote(Note::NoteType type)
    {
        auto *note = context.insertNewObject<Note>(NoteDisplayEntity);
        setUpAsNewNote(*note, type);
        settle();
        return note;
    }

    enum class Drawn {
        // Its look, as paper, picture files and the web take it.
        Look,
        // The look with what the screen draws over it.
        OnScreen,
    };

    // The note drawn on white, at the page's scale.
    static QImage render(Note &note, const QString &name, Drawn drawn = Drawn::Look)
    {
        QImage image(260, 240, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        note.draw(painter, ElementSelection::Unselected);
        if (drawn == Drawn::OnScreen)
            note.noncachedFinalDraw(painter);
        painter.end();
        keepRendering(image, name);
        return image;
    }

    static QRectF bounds(const Note &note) { return note.geometry().visBounds(); }
};

TEST_F(NoteTest, ANewTextNoteIsAPaleYellowShadowedBoxWithTheNewNoteText)
{
    Note *note = newNote(Note::TextNote);
    EXPECT_EQ(bounds(*note).size(), QSizeF(200, 60));
    EXPECT_EQ(note->title(), QStringLiteral("New Note"));
    EXPECT_EQ(note->noteType(), Note::TextNote);
    EXPECT_EQ(note->fillColor(), colorWith8BitRed(255, 246, 132, 1.0));
    EXPECT_EQ(note->frameColor(), note->fillColor());
    EXPECT_FLOAT_EQ(note->frameThickness(), 0);
    EXPECT_TRUE(note->shadowEnabled());
    EXPECT_FLOAT_EQ(note->cornerRadius(), 6);
    EXPECT_TRUE(note->canDrawOddFrameShapes());
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(NoteTest, ANewPictureElementIsAnUnfilledSquareWithoutText)
{
    Note *picture = newNote(Note::PictureNote);
    EXPECT_EQ(bounds(*picture).size(), QSizeF(200, 200));
    EXPECT_TRUE(picture->title().isEmpty());
    EXPECT_EQ(picture->fillMode(), DisplayItem::NoFill);
    EXPECT_FLOAT_EQ(picture->frameThickness(), 0);
    EXPECT_EQ(picture->frameColor(), QColor(Qt::black));
    EXPECT_FLOAT_EQ(picture->cornerRadius(), 0);
    EXPECT_EQ(picture->backgroundImage()->imageMode(), CalendarImage::CenteredMode);
}

TEST_F(NoteTest, RestoringWithoutASavedLookGivesTheBuiltInOneOfTheType)
{
    Note *note = newNote(Note::TextNote);
    note->setFillColor(Qt::blue);
    note->setCornerRadius(20);
    note->setRotation(15);
    note->restoreToDefaultAppearance();
    EXPECT_EQ(note->fillColor(), colorWith8BitRed(255, 246, 132, 1.0));
    EXPECT_FLOAT_EQ(note->cornerRadius(), 6);
    EXPECT_FLOAT_EQ(note->rotation(), 0) << "the model's default turn";
}

TEST_F(NoteTest, TheTextIsDrawnInsideTheTextArea)
{
    Note *note = newNote(Note::TextNote);
    const QImage image = render(*note, QStringLiteral("note-text"));
    const QRect ink = inkBounds(image);
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(note->titleRect().toAlignedRect().contains(ink));
    EXPECT_LT(ink.left(), note->titleRect().center().x()) << "a plain title starts at the left";
    EXPECT_EQ(image.pixelColor(180, 60), colorWith8BitRed(255, 246, 132, 1.0)) << "on its pale yellow";
    EXPECT_EQ(image.pixelColor(230, 60), QColor(Qt::white));
}

// The message marks the empty frame on the screen only: on paper it is empty.
TEST_F(NoteTest, APictureElementWithoutAPictureShowsTheMessageCentredOnTheScreen)
{
    Note *picture = newNote(Note::PictureNote);
    EXPECT_TRUE(inkBounds(render(*picture, QStringLiteral("note-no-picture-look"))).isNull());
    const QImage image = render(*picture, QStringLiteral("note-no-picture"), Drawn::OnScreen);
    const QRect ink = inkBounds(image);
    ASSERT_FALSE(ink.isNull());
    const QPointF centre = picture->titleRect().center();
    EXPECT_NEAR(QRectF(ink).center().x(), centre.x(), 3);
    EXPECT_NEAR(QRectF(ink).center().y(), centre.y(), 6);

    picture->setTitle(QStringLiteral("Caption"));
    const QRect caption = inkBounds(render(*picture, QStringLiteral("note-caption"), Drawn::OnScreen));
    EXPECT_LT(caption.top(), ink.top()) << "a caption shows instead, from the top";
}

TEST_F(NoteTest, NothingIsDrawnWhileTheNoteIsEditedInPlace)
{
    Note *note = newNote(Note::TextNote);
    WidgetTitleEditorHost host;
    OVDateTokenTextView *editor = note->editTitleInView(host, TitleSelection::All);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(QRectF(editor->geometry()), note->titleRect().adjusted(-6, 0, 6, 0).toAlignedRect());
    EXPECT_TRUE(inkBounds(render(*note, QStringLiteral("note-editing"))).isNull());
    note->titleEditing().endFieldEditor();
    EXPECT_FALSE(inkBounds(render(*note, QStringLiteral("note-edited"))).isNull());
}

TEST_F(NoteTest, OnlyADoubleClickOnASelectedNoteEditsItsText)
{
    Note *note = newNote(Note::TextNote);
    WidgetTitleEditorHost host;
    EXPECT_FALSE(note->handleMouseDown(1, ElementSelection::Selected, host));
    EXPECT_FALSE(note->handleMouseDown(2, ElementSelection::Unselected, host));
    EXPECT_FALSE(note->titleEditing().isEditingTitle());
    EXPECT_TRUE(note->handleMouseDown(2, ElementSelection::Selected, host));
    EXPECT_EQ(note->titleEditing().targetTitleEditableObject(), note);
    EXPECT_FALSE(item->handleMouseDown(2, ElementSelection::Selected, host)) << "plain elements leave it";
}

} // namespace

TEST_F(NoteTest, TheTextIsDrawnInPointsIntoTheElementsPicturesAndOnAScreenAlike)
{
    Note *note = newNote(Note::TextNote);
    note->setShadowEnabled(false);
    const QFont font(QStringLiteral("DejaVu Sans"), 12);
    note->setTitleAttributedString(AttributedString(QStringLiteral("HHH"), {{FontAttributeName, font}}));
    note->drawingCache().generateCacheLayer(ElementSelection::Unselected);
    const qreal capHeight = 12 * DejaVuSansCapHeight;

    for (const int scale : {1, 2}) {
        const QImage layer = note->drawingCache().layerImage(scale);
        EXPECT_EQ(layer.logicalDpiY(), PagePointsPerInch);
        QImage onWhite(layer.size(), QImage::Format_ARGB32);
        onWhite.fill(Qt::white);
        QPainter(&onWhite).drawImage(0, 0, layer);
        keepRendering(onWhite, QStringLiteral("note-text-points-%1x").arg(scale));
        EXPECT_NEAR(inkBounds(onWhite).height(), capHeight * scale, 1.5) << scale << " pixels per point";
    }

    // Drawn live, as while it is resized in a view.
    for (const PageDevice &device : PageDevices) {
        const QImage live = renderOnDevice(device, {260, 120}, QStringLiteral("note-text-live"),
                                           [note](QPainter &painter) { note->draw(painter, ElementSelection::Unselected); });
        EXPECT_NEAR(inkBounds(live).height(), capHeight * device.pixelsPerPoint, 1.5)
            << device.name << " at " << device.pixelsPerPoint << "x";
    }
}

TEST_F(NoteTest, ThePictureOfANoteRecordsOnePixelPerPoint)
{
    Note *note = newNote(Note::TextNote);
    QImage png;
    ASSERT_TRUE(png.loadFromData(note->output().pngRepresentation(), "png"));
    EXPECT_EQ(png.size(), note->drawingCache().layerSize());
    EXPECT_EQ(png.logicalDpiX(), PagePointsPerInch) << "other programs open it at its size in points";
}

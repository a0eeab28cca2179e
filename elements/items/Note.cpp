#include "elements/items/Note.h"

#include "elements/drawing/CalendarImagePainter.h"
#include "elements/html/NoteHtml.h"
#include "elements/items/ElementAppearance.h"
#include "elements/items/ItemConstants.h"
#include "elements/tokenviews/AttributedTextDrawing.h"
#include "graphics/ColorAdditions.h"
#include "graphics/ScopedPainterState.h"
#include "model/Calendar.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "platform/strings/LocalizedString.h"

#include <QPainter>

namespace {

// Between the text area and the text.
constexpr qreal TitleInset = 4;
// The in-place editor reaches a little further to the sides than the text.
constexpr qreal EditorWidening = 6;

constexpr float NoteCornerRadius = 6;

QColor paleYellow()
{
    return colorWith8BitRed(255, 246, 132, 1.0);
}

} // namespace

const Note::Attributes &Note::keys()
{
    static const Attributes table;
    return table;
}

// Making ---------------------------------------------------------------------------

void Note::setupAfterInsert()
{
    {
        const NestingCounter::Scope noOutline = geometry().suppressingPathGen();
        DisplayItem::setupAfterInsert();
        setWidth(200);
        setHeight(60);
    }
    calcVisPoints();
}

void Note::pictureElementSetupAfterInsert()
{
    {
        const NestingCounter::Scope noOutline = geometry().suppressingPathGen();
        DisplayItem::setupAfterInsert();
        setNoteType(PictureNote);
        setWidth(200);
        setHeight(200);
        setTitle(QString());
    }
    calcVisPoints();
}

AttributedString Note::defaultAttributedTitle() const
{
    return AttributedString(localizedString(QStringLiteral("NewNoteTitle"), OVStringsTable));
}

QVariantMap Note::dictionaryRepresentation() const
{
    QVariantMap dictionary = DisplayItem::dictionaryRepresentation();
    dictionary.insert(EntityNameKey, NoteDisplayEntity);
    return dictionary;
}

// Looks --------------------------------------------------------------------------------

QByteArray Note::savedLookOfType() const
{
    const Calendar *owner = calendar();
    if (!owner)
        return {};
    switch (noteType()) {
    case TextNote:
        return owner->defaultNoteAppearanceData();
    case PictureNote:
        return owner->defaultPictureAppearanceData();
    default:
        return {};
    }
}

void Note::setupAppearanceAfterInsert()
{
    ElementAppearance::setUp(*this, savedLookOfType());
}

void Note::restoreToDefaultAppearance()
{
    ElementAppearance::restoreToDefault(*this, savedLookOfType());
}

void Note::setFactoryAppearance()
{
    const int type = noteType();
    ElementAppearance::applyFactory(*this, [this, type] {
        if (type == TextNote)
            setFactoryNoteAppearance();
        else if (type == PictureNote)
            setFactoryPictureAppearance();
    });
}

void Note::setFactoryNoteAppearance()
{
    setFillColor(paleYellow());
    setFrameColor(paleYellow());
    setFrameThickness(0);
    setShadowEnabled(true);
    setCornerRadius(NoteCornerRadius);
}

void Note::setFactoryPictureAppearance()
{
    setFillMode(NoFill);
    setFillColor(Qt::transparent);
    setFrameThickness(0);
    setFrameColor(Qt::black);
    setCornerRadius(0);
    if (CalendarImage *picture = backgroundImage()) {
        const NestingCounter::Scope noOwnUndo = picture->suppressingCustomUndoReg();
        picture->setImageMode(CalendarImage::CenteredMode);
    }
}

// Web pages --------------------------------------------------------------------------------

QImage Note::pictureAsShown()
{
    CalendarImage *picture = backgroundImage();
    return picture ? CalendarImagePainter(*picture).imageAsShown(rects().rectifiedBasePointsDisplayRect().size())
                   : QImage();
}

QString Note::htmlRepresentation(QVariantMap &options)
{
    return NoteHtml::fragment(*this, pictureAsShown(), options);
}

// Text ------------------------------------------------------------------------------------

QRectF Note::titleRect() const
{
    return rects().rectifiedBasePointsDisplayRectInsetForCornerCurveAndMargins().adjusted(TitleInset, TitleInset,
                                                                                          -TitleInset, -TitleInset);
}

void Note::drawContent(QPainter &painter, ElementSelection)
{
    if (titleEditing().targetTitleEditableObject() == this)
        return;
    const QRectF rect = titleRect();
    const AttributedString text = titleForDisplay();
    if (!text.isEmpty())
        drawAttributedStringInRect(painter, text, rect);
}

bool Note::showsPicture() const
{
    // Its problem, looked up once: a missing picture has one too.
    const CalendarImage *picture = backgroundImage();
    return picture && !picture->name().isEmpty() && picture->pictureProblem().isEmpty();
}

void Note::noncachedFinalDraw(QPainter &painter)
{
    DisplayItem::noncachedFinalDraw(painter);
    if (noteType() != PictureNote || showsPicture() || !titleForDisplay().isEmpty()
        || titleEditing().targetTitleEditableObject() == this)
        return;
    const ScopedPainterState state(painter);
    painter.setClipPath(geometry().visPath(), Qt::IntersectClip);
    painter.setWorldTransform(geometry().displayTransform(), true);
    const QRectF rect = titleRect();
    const AttributedString message(localizedString(QStringLiteral("NoPictureMsg"), OVStringsTable));
    const QSizeF size = message.size();
    const QPointF origin(rect.x() + rect.width() * 0.5 - size.width() * 0.5,
                         rect.y() + rect.height() * 0.5 - size.height() * 0.5);
    drawAttributedStringAtPoint(painter, message, origin);
}

bool Note::handleMouseDown(int clickCount, ElementSelection wasSelected, TitleEditorHost &view)
{
    if (wasSelected != ElementSelection::Selected || clickCount != 2)
        return false;
    editTitleInView(view, TitleSelection::Caret);
    return true;
}

OVDateTokenTextView *Note::editTitleInView(TitleEditorHost &view, TitleSelection selection)
{
    return titleEditing().beginTitleEditor(view, titleRect().adjusted(-EditorWidening, 0, EditorWidening, 0), nullptr,
                                           selection);
}

void Note::setCalendarLayout(ManagedObject *layout)
{
    const bool hadLayout = calendarLayout();
    DisplayItem::setCalendarLayout(layout);
    if (!hadLayout)
        needsDisplay();
}

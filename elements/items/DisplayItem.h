#pragma once

#include "elements/drawing/ElementDrawing.h"
#include "elements/drawing/ElementDrawingCache.h"
#include "elements/drawing/ElementHitTesting.h"
#include "elements/drawing/ElementOutput.h"
#include "elements/drawing/ElementRects.h"
#include "elements/html/ElementHtml.h"
#include "elements/items/ElementDictionaryForm.h"
#include "elements/items/ElementDragState.h"
#include "elements/items/ElementGeometry.h"
#include "elements/items/ElementPlacement.h"
#include "elements/items/ElementRedraw.h"
#include "elements/items/ElementSelection.h"
#include "elements/items/ElementTitle.h"
#include "elements/items/ElementTitleEditing.h"
#include "elements/items/ExternalDrag.h"
#include "elements/items/PageResizeFollower.h"
#include "elements/items/UndoableEdit.h"
#include "graphics/SpacePoint.h"
#include "model/ArchivedAttribute.h"
#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/CalendarDocumentServices.h"
#include "model/CalendarImageOwner.h"
#include "model/ComputedAttribute.h"
#include "model/OVManagedObject.h"
#include "model/TitleEditableObject.h"
#include "platform/text/AttributedString.h"

#include <QColor>
#include <QScopedValueRollback>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class Calendar;
class CalendarDocumentServices;
class CalendarImage;
class ElementLayoutServices;
class QMimeData;
class TitleEditorHost;

// The base of every element placed on a page (entity "DisplayItem"): notes,
// pictures, event boxes, grids and mini calendars. It keeps what every element
// stores: its look (fill, frame, shadow, corner radius, opacity, inner
// margins), how it follows its page, its lock, identity and title, and its
// links to its layout, pages and picture. Each setter of a stored value is one
// undo step named after the attribute.
//
// What an element works out from its stored values has classes of its own,
// held here: where it stands and its outline (ElementGeometry), its position
// and size as the inspectors see them (ElementPlacement), its requests to be
// drawn again (ElementRedraw), how it draws (ElementDrawing) and keeps its
// drawing (ElementDrawingCache), the handle drag under way (ElementDragState)
// and the in-place editing of its title (ElementTitleEditing). Drags, the
// following of the page and the handles' cursors are worked by classes of
// their own (ElementResizeTracker, ElementRotateTracker, ElementAutoresize,
// ControlPointCursors). Any change of a stored value ends a running title
// edit when the value belongs to the element's dictionary form, recomputes
// the element's points and asks for it to be drawn again; while the change is
// undone or redone, only the points of a moved or turned element are
// recomputed and the drawing cache is marked stale.
//
// Element kinds override the virtual operations below; an override calls the
// base first where the base does work.
class DisplayItem : public OVManagedObject,
                    public CalendarImageOwner,
                    public PageResizeFollower,
                    public TitleEditableObject
{
public:
    enum FillMode {
        NoFill = 0,
        SolidFill = 1,
        GradientFill = 2,
    };

    // Which parts of the page take up a change of its size, one field per
    // direction; a stored value has at least one bit in each field.
    enum AutoresizeFlag {
        LeftMarginFlexible = 1,
        WidthFlexible = 2,
        RightMarginFlexible = 4,
        TopMarginFlexible = 8,
        HeightFlexible = 16,
        BottomMarginFlexible = 32,
    };
    static constexpr int HorizontalAutoresizeMask = 7;
    static constexpr int VerticalAutoresizeMask = 56;

    // The rows of the dictionary form first, in its order; the outline rows
    // drop the element's outline when they change.
    struct Attributes : AttributeTable
    {
        using enum AttributeUse;
        Attribute<DisplayItem, float> cornerRadius{this, "cornerRadius", &DisplayItem::setCornerRadius,
                                                   "DisplayItemCornerRadiusActionName", Copied | Appearance | DefaultWhenNull};
        // Rounded to hundredths (validateValueForKey).
        Attribute<DisplayItem, float> alpha{this, "alpha", &DisplayItem::setAlpha, "DisplayItemAlphaActionName",
                                            Copied | Appearance};
        Attribute<DisplayItem, float> fillAngle{this, "fillAngle", &DisplayItem::setFillAngle,
                                                "DisplayItemFillAngleActionName", Copied | Appearance};
        ArchivedAttribute<DisplayItem, QColor> fillColor{this, "fillColor", "fillColorData", &DisplayItem::setFillColor,
                                                         "DisplayItemFillColorActionName", Copied | Appearance,
                                                         QColor(Qt::white)};
        ArchivedAttribute<DisplayItem, QColor> fillEndColor{this, "fillEndColor", "fillEndColorData",
                                                            &DisplayItem::setFillEndColor,
                                                            "DisplayItemFillEndColorActionName", Copied | Appearance,
                                                            QColor(Qt::white)};
        // One of FillMode (validateValueForKey).
        Attribute<DisplayItem, int> fillMode{this, "fillMode", &DisplayItem::setFillMode, "DisplayItemFillModeActionName",
                                             Copied | Appearance | DefaultWhenNull};
        ArchivedAttribute<DisplayItem, QColor> frameColor{this, "frameColor", "frameColorData",
                                                          &DisplayItem::setFrameColor, "DisplayItemFrameColorActionName",
                                                          Copied | Appearance, QColor(Qt::black)};
        Attribute<DisplayItem, int> frameMode{this, "frameMode", &DisplayItem::setFrameMode,
                                              "DisplayItemFrameModeActionName", Copied | Appearance};
        Attribute<DisplayItem, float> frameThickness{this, "frameThickness", &DisplayItem::setFrameThickness,
                                                     "DisplayItemFrameThicknessActionName",
                                                     Copied | Appearance | DefaultWhenNull};
        Attribute<DisplayItem, float> frameShapeParam0{this, "frameShapeParam0", &DisplayItem::setFrameShapeParam0,
                                                       "DisplayItemFrameGenericParamActionName", Copied | Appearance};
        Attribute<DisplayItem, float> frameShapeParam1{this, "frameShapeParam1", &DisplayItem::setFrameShapeParam1,
                                                       "DisplayItemFrameGenericParamActionName", Copied | Appearance};
        Attribute<DisplayItem, float> frameShapeParam2{this, "frameShapeParam2", &DisplayItem::setFrameShapeParam2,
                                                       "DisplayItemFrameGenericParamActionName", Copied | Appearance};
        // Degrees about the centre; 360 and more turns back to 0.
        Attribute<DisplayItem, float> rotation{this, "rotation", &DisplayItem::setRotation,
                                               "DisplayItemRotationActionName", Copied | Appearance | DefaultWhenNull};
        Attribute<DisplayItem, float> shadowBlur{this, "shadowBlur", &DisplayItem::setShadowBlur,
                                                 "DisplayItemShadowBlurActionName", Copied | Appearance | DefaultWhenNull};
        ArchivedAttribute<DisplayItem, QColor> shadowColor{this, "shadowColor", "shadowColorData",
                                                           &DisplayItem::setShadowColor,
                                                           "DisplayItemShadowColorActionName", Copied | Appearance,
                                                           QColor::fromRgbF(0, 0, 0, 0.8f)};
        Attribute<DisplayItem, bool> shadowEnabled{this, "shadowEnabled", &DisplayItem::setShadowEnabled,
                                                   "DisplayItemShowShadowActionName", Copied | Appearance};
        Attribute<DisplayItem, float> shadowXOffset{this, "shadowXOffset", &DisplayItem::setShadowXOffset,
                                                    "DisplayItemShadowXOffsetActionName",
                                                    Copied | Appearance | DefaultWhenNull};
        Attribute<DisplayItem, float> shadowYOffset{this, "shadowYOffset", &DisplayItem::setShadowYOffset,
                                                    "DisplayItemShadowYOffsetActionName",
                                                    Copied | Appearance | DefaultWhenNull};
        ArchivedAttribute<DisplayItem, AttributedString> titleAttributedString{
            this, "titleAttributedString", "titleAttributedStringData", &DisplayItem::setTitleAttributedString,
            "DisplayItemEditTitleActionName", Copied};
        // A field without any bit gets the trailing margin (validateValueForKey).
        Attribute<DisplayItem, int> autoresizeFlags{this, "autoresizeFlags", &DisplayItem::setAutoresizeFlags,
                                                    "DisplayItemAutoresizeActionName", Copied | Appearance};
        Attribute<DisplayItem, bool> autoresizeLockOverride{this, "autoresizeLockOverride",
                                                            &DisplayItem::setAutoresizeLockOverride,
                                                            "DisplayItemAutoresizeOverrideActionName", Copied | Appearance};
        Attribute<DisplayItem, bool> hideWhenExporting{this, "hideWhenExporting", &DisplayItem::setHideWhenExporting,
                                                       "DisplayItemHideWhenPrintingActionName", Copied};
        // The corners, set through the geometry (no undo steps of their own).
        Attribute<DisplayItem, float> basePoint0X{this, "basePoint0X", Copied};
        Attribute<DisplayItem, float> basePoint0Y{this, "basePoint0Y", Copied};
        Attribute<DisplayItem, float> basePoint2X{this, "basePoint2X", Copied};
        Attribute<DisplayItem, float> basePoint2Y{this, "basePoint2Y", Copied};
        Attribute<DisplayItem, float> basePoint4X{this, "basePoint4X", Copied};
        Attribute<DisplayItem, float> basePoint4Y{this, "basePoint4Y", Copied};
        Attribute<DisplayItem, float> basePoint6X{this, "basePoint6X", Copied};
        Attribute<DisplayItem, float> basePoint6Y{this, "basePoint6Y", Copied};
        Attribute<DisplayItem, float> topMargin{this, "topMargin", &DisplayItem::setTopMargin,
                                                "DisplayItemTopMarginActionName", Copied | Appearance};
        Attribute<DisplayItem, float> leftMargin{this, "leftMargin", &DisplayItem::setLeftMargin,
                                                 "DisplayItemLeftMarginActionName", Copied | Appearance};
        Attribute<DisplayItem, float> rightMargin{this, "rightMargin", &DisplayItem::setRightMargin,
                                                  "DisplayItemRightMarginActionName", Copied | Appearance};
        Attribute<DisplayItem, float> bottomMargin{this, "bottomMargin", &DisplayItem::setBottomMargin,
                                                   "DisplayItemBottomMarginActionName", Copied | Appearance};

        // The edge middles, derived from the corners again after reading.
        Attribute<DisplayItem, float> basePoint1X{this, "basePoint1X"};
        Attribute<DisplayItem, float> basePoint1Y{this, "basePoint1Y"};
        Attribute<DisplayItem, float> basePoint3X{this, "basePoint3X"};
        Attribute<DisplayItem, float> basePoint3Y{this, "basePoint3Y"};
        Attribute<DisplayItem, float> basePoint5X{this, "basePoint5X"};
        Attribute<DisplayItem, float> basePoint5Y{this, "basePoint5Y"};
        Attribute<DisplayItem, float> basePoint7X{this, "basePoint7X"};
        Attribute<DisplayItem, float> basePoint7Y{this, "basePoint7Y"};
        // Neither is copied: a pasted element is unlocked and has its own identity.
        Attribute<DisplayItem, bool> locked{this, "locked", &DisplayItem::setLocked, "ChangeLockActionName"};
        Attribute<DisplayItem, QString> guid{this, "guid"};

        // Worked out from the points; see ElementPlacement.
        ComputedAttribute<DisplayItem, float> x{this, "x", &DisplayItem::setX, "DisplayItemXActionName"};
        ComputedAttribute<DisplayItem, float> y{this, "y", &DisplayItem::setY, "DisplayItemYActionName"};
        ComputedAttribute<DisplayItem, float> width{this, "width", &DisplayItem::setWidth, "DisplayItemWidthActionName"};
        ComputedAttribute<DisplayItem, float> height{this, "height", &DisplayItem::setHeight,
                                                     "DisplayItemHeightActionName"};
        // Recorded as a step of x or y.
        ComputedAttribute<DisplayItem, float> centerX{this, "centerX", &DisplayItem::setCenterX, nullptr};
        ComputedAttribute<DisplayItem, float> centerY{this, "centerY", &DisplayItem::setCenterY, nullptr};
    };
    static const Attributes &keys();

    DisplayItem();
    ~DisplayItem() override;

    // The stored keys of the dictionary form and of the appearance, the base
    // element's whatever the kind.
    static const QStringList &copyKeys();
    static const QStringList &appearanceCopyKeys();
    static bool isCopyKey(const QString &key);

    // Fill -------------------------------------------------------------------
    int fillMode() const { return value(keys().fillMode); }
    void setFillMode(int mode) { setUndoably(keys().fillMode, mode); }
    // White while nothing readable is stored.
    QColor fillColor() const { return decodedValue(keys().fillColor); }
    void setFillColor(const QColor &color) { setUndoably(keys().fillColor, color); }
    QByteArray fillColorData() const { return archiveOrFallback(keys().fillColor); }
    void setFillColorData(const QByteArray &data) { setValue(keys().fillColor.stored(), data); }
    QColor fillEndColor() const { return decodedValue(keys().fillEndColor); }
    void setFillEndColor(const QColor &color) { setUndoably(keys().fillEndColor, color); }
    QByteArray fillEndColorData() const { return archiveOrFallback(keys().fillEndColor); }
    void setFillEndColorData(const QByteArray &data) { setValue(keys().fillEndColor.stored(), data); }
    // The gradient's direction, in degrees.
    float fillAngle() const { return value(keys().fillAngle); }
    void setFillAngle(float angle) { setUndoably(keys().fillAngle, angle); }

    // Frame --------------------------------------------------------------------
    // The outline's shape; 0 strokes no frame.
    int frameMode() const { return value(keys().frameMode); }
    void setFrameMode(int mode) { setOutlineUndoably(keys().frameMode, mode); }
    // What the shape makes of them is the shape's (a star's points and depth).
    float frameShapeParam0() const { return value(keys().frameShapeParam0); }
    void setFrameShapeParam0(float param) { setOutlineUndoably(keys().frameShapeParam0, param); }
    float frameShapeParam1() const { return value(keys().frameShapeParam1); }
    void setFrameShapeParam1(float param) { setOutlineUndoably(keys().frameShapeParam1, param); }
    float frameShapeParam2() const { return value(keys().frameShapeParam2); }
    void setFrameShapeParam2(float param) { setOutlineUndoably(keys().frameShapeParam2, param); }
    // Black while nothing readable is stored.
    QColor frameColor() const { return decodedValue(keys().frameColor); }
    void setFrameColor(const QColor &color) { setUndoably(keys().frameColor, color); }
    QByteArray frameColorData() const { return archiveOrFallback(keys().frameColor); }
    void setFrameColorData(const QByteArray &data) { setValue(keys().frameColor.stored(), data); }
    float frameThickness() const { return value(keys().frameThickness); }
    void setFrameThickness(float thickness) { setOutlineUndoably(keys().frameThickness, thickness); }
    float cornerRadius() const { return value(keys().cornerRadius); }
    void setCornerRadius(float radius) { setOutlineUndoably(keys().cornerRadius, radius); }
    // The corner radius as far as the rectangle can take it: at most half
    // its shorter side.
    float runtimeCornerRadiusForRect(const QRectF &rect) const;

    // Shadow -------------------------------------------------------------------
    bool shadowEnabled() const { return value(keys().shadowEnabled); }
    void setShadowEnabled(bool enabled) { setUndoably(keys().shadowEnabled, enabled); }
    // Black at 80% while nothing readable is stored.
    QColor shadowColor() const { return decodedValue(keys().shadowColor); }
    void setShadowColor(const QColor &color) { setUndoably(keys().shadowColor, color); }
    QByteArray shadowColorData() const { return archiveOrFallback(keys().shadowColor); }
    void setShadowColorData(const QByteArray &data) { setValue(keys().shadowColor.stored(), data); }
    float shadowBlur() const { return value(keys().shadowBlur); }
    void setShadowBlur(float blur) { setUndoably(keys().shadowBlur, blur); }
    float shadowXOffset() const { return value(keys().shadowXOffset); }
    void setShadowXOffset(float offset) { setUndoably(keys().shadowXOffset, offset); }
    float shadowYOffset() const { return value(keys().shadowYOffset); }
    void setShadowYOffset(float offset) { setUndoably(keys().shadowYOffset, offset); }

    // The whole element ----------------------------------------------------------
    // 0 transparent to 1 opaque.
    float alpha() const { return value(keys().alpha); }
    void setAlpha(float alpha) { setUndoably(keys().alpha, alpha); }
    bool hideWhenExporting() const { return value(keys().hideWhenExporting); }
    void setHideWhenExporting(bool hide) { setUndoably(keys().hideWhenExporting, hide); }
    float rotation() const { return value(keys().rotation); }
    void setRotation(float rotation) { setUndoably(keys().rotation, rotation); }
    // The inner margins between the outline and the content, in points.
    float topMargin() const { return value(keys().topMargin); }
    void setTopMargin(float margin) { setUndoably(keys().topMargin, margin); }
    float leftMargin() const { return value(keys().leftMargin); }
    void setLeftMargin(float margin) { setUndoably(keys().leftMargin, margin); }
    float rightMargin() const { return value(keys().rightMargin); }
    void setRightMargin(float margin) { setUndoably(keys().rightMargin, margin); }
    float bottomMargin() const { return value(keys().bottomMargin); }
    void setBottomMargin(float margin) { setUndoably(keys().bottomMargin, margin); }
    // AutoresizeFlag bits.
    int autoresizeFlags() const { return value(keys().autoresizeFlags); }
    void setAutoresizeFlags(int flags) { setUndoably(keys().autoresizeFlags, flags); }
    // A locked element follows its page only with the override.
    bool autoresizeLockOverride() const { return value(keys().autoresizeLockOverride); }
    void setAutoresizeLockOverride(bool override) { setUndoably(keys().autoresizeLockOverride, override); }
    bool locked() const { return value(keys().locked); }
    void setLocked(bool locked) { setUndoably(keys().locked, locked); }
    // Made when the element is inserted; it never changes after, so setting
    // it does nothing.
    QString guid() const { return value(keys().guid); }
    void setGuid(const QString &) {}

    // Title (ElementTitle) ----------------------------------------------------------
    // Empty while nothing readable is stored.
    AttributedString titleAttributedString() const override { return decodedValue(keys().titleAttributedString); }
    // Without the original-font attribute some pasted text carries.
    void setTitleAttributedString(const AttributedString &title) override;
    QString title() const { return titleAttributedString().string(); }
    void setTitle(const QString &text) { setTitleAttributedString(AttributedString(text)); }
    // The title as the element's page shows it, its date tokens resolved.
    AttributedString titleForDisplay() const { return ElementTitle::forDisplay(*this); }
    // The date the title's tokens show: the layout's current page's.
    virtual CalendarDate titleCalendarDate() const;
    bool titleContainsDateTokens() const { return ElementTitle::containsDateTokens(*this); }
    // The font and alignment commands; a grid with events selected gives
    // them to its events.
    virtual std::optional<QFont> font() const { return ElementTitle::font(*this); }
    QFont titleFont() const { return ElementTitle::fontOrDefault(*this); }
    std::optional<QColor> titleColor() const { return ElementTitle::color(*this); }
    virtual void changeFontTo(const QFont &font) { ElementTitle::setFont(*this, font); }
    void setTitleFont(const QFont &font) { ElementTitle::setFont(*this, font); }
    void setTitleColor(const QColor &color) { ElementTitle::setColor(*this, color); }
    virtual void setTextAlignment(TextAlignment alignment) { ElementTitle::setAlignment(*this, alignment); }
    void alignTitleLeft() { setTextAlignment(TextAlignment::Left); }
    void alignTitleCenter() { setTextAlignment(TextAlignment::Center); }
    void alignTitleRight() { setTextAlignment(TextAlignment::Right); }
    void alignTitleJustified() { setTextAlignment(TextAlignment::Justified); }

    // Validation of values from bindings and dictionaries: a missing or
    // unreadable opacity is opaque, one given is rounded to hundredths; a
    // missing autoresize field gets its trailing margin; a missing width or
    // height is 200; a turn of 360 or more is none, and a turn that is no
    // number is refused, as is a fill mode that is none of FillMode.
    bool validateValueForKey(QVariant &value, const QString &key) override;
    // Not while the element reads its dictionary form.
    bool registersOwnUndo() const override;
    [[nodiscard]] QScopedValueRollback<bool> settingFromDictionary()
    {
        return QScopedValueRollback<bool>(m_inSetFromDictRep, true);
    }

    // Links ------------------------------------------------------------------------
    ElementLayoutServices *calendarLayout() const;
    virtual void setCalendarLayout(ManagedObject *layout);
    Calendar *calendar() const;
    CalendarDocumentServices *calendarDocument() const;
    // The interval pages the element shows on.
    QList<ManagedObject *> layoutPages() const;
    void addLayoutIntervalPagesObject(ManagedObject *page);
    void removeLayoutIntervalPagesObject(ManagedObject *page);
    bool isShowingOnAllLayoutPages() const;
    // The element's picture; every element has one once set up.
    CalendarImage *backgroundImage() const;
    void setBackgroundImage(CalendarImage *image);
    // A point of the page in the element's own unrotated frame, and back.
    ElementPoint convertPointFromLayout(const PagePoint &point) const;
    PagePoint convertPointToLayout(const ElementPoint &point) const;

    // Lifecycle --------------------------------------------------------------------
    void awakeFromInsert() override;
    void awakeFromFetch() override;
    // Deleted, or its making undone: a running title edit ends unwritten.
    void willTurnIntoFault() override;
    // After the element joined its layout's pages: its picture, a 100-point
    // square at (10.5, 10.5), the kind's default title. Kinds then set their
    // own size and type.
    virtual void setupAfterInsert();
    // The kind's default look; every kind has its own.
    virtual void setupAppearanceAfterInsert();
    // The document is reverting: redraw requests are ignored from now on.
    void aboutToRevert() { m_redraw.setAboutToRevert(true); }

    // Dictionary form and looks (ElementDictionaryForm) -------------------------------
    // {"internal": the class's copy keys' values, "relationships": its related
    // objects, "showOnAllPages"}; kinds add what is theirs.
    virtual QVariantMap dictionaryRepresentation() const { return ElementDictionaryForm::dictionary(*this); }
    // Reads element and appearance dictionaries alike.
    virtual void setFromDictionaryRepresentation(const QVariantMap &dictionary)
    {
        ElementDictionaryForm::read(*this, dictionary);
    }
    virtual void setRelationshipsFromDictionaryRep(const QVariantMap &relationships)
    {
        ElementDictionaryForm::readRelationships(*this, relationships);
    }
    void setAppearanceFromDictionaryRepresentation(const QVariantMap &appearance)
    {
        setFromDictionaryRepresentation(appearance);
    }
    // The element's current look, restricted to the appearance keys.
    virtual QVariantMap defaultAppearanceDictionary() const { return ElementDictionaryForm::appearance(*this); }
    QVariantMap modelDefaultAppearanceDictionary() const
    {
        return ElementDictionaryForm::modelDefaultAppearance(*this);
    }
    // The kind's built-in look; the base's is a grey fill and frame.
    virtual void setFactoryAppearance();
    // The document's saved look of the kind, else the built-in one.
    virtual void restoreToDefaultAppearance();
    static DisplayItem *insertFromDictionaryRepresentation(const QVariantMap &dictionary, ManagedObjectContext *context)
    {
        return ElementDictionaryForm::insertElement(dictionary, context);
    }

    // Events the element shows, and its calendar's event clipboard --------------------
    // Forwarded unchanged to the calendar; grids widen the selecting pair.
    bool isCalendarViewFocused() const;
    bool isEventSelected(const ManagedObject *event) const;
    bool isOnlyEventSelected(const ManagedObject *event) const;
    virtual void selectEvent(ManagedObject *event, SelectionChange change);
    virtual void unselectEvent(ManagedObject *event);
    void focusUIForEvent();
    void copyEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard);
    void cutEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard);
    QList<ManagedObject *> pasteEventsOnDate(const CalendarDate &date, const QMimeData *pasteboard);
    void deleteEvents(const QList<ManagedObject *> &events);
    bool canPasteEventsFromPasteboard(const QMimeData *pasteboard) const;

    // A mouse press the page view passes on (`clickCount` 2 for a double
    // click); true when the element handled it.
    virtual bool handleMouseDown(int clickCount, ElementSelection wasSelected, TitleEditorHost &view) { return false; }
    // The page's selection took the element in, or let it go.
    virtual void wasSelected(ElementSelection) {}

    // Drags from outside and the element's picture --------------------------------------
    using DragObjectType = ::DragObjectType;
    using ExternalDrag = ::ExternalDrag;
    virtual DisplayItem *dragDestinationAtPoint(const QPointF &) { return this; }
    // The element shows it would take the drop until the drag leaves or ends.
    virtual void dragEnteredWithObject(const ExternalDrag &drag);
    virtual void dragUpdatedWithObject(const ExternalDrag &) {}
    virtual void dragExited();
    // A picture file dropped becomes the element's picture, the element
    // selected first; anything else only ends the highlight.
    virtual void performDragWithObject(const ExternalDrag &drag);
    virtual void concludeDrag();
    bool isHandlingExternalDrag() const { return m_drawing.isHandlingExternalDrag(); }
    virtual void changePicture(const QString &path);
    bool canSizeToPicture() const;
    // The picture's own size, when it has a picture.
    void sizeToPicture();

    // Web pages (ElementHtml) ------------------------------------------------------------
    // Whether the element is a block of a published page rather than part of its picture.
    virtual bool representableAsHtml() const { return ElementHtml::representable(*this); }
    // The element's CSS declarations; kinds that write a whole fragment answer
    // that. The options are those of elements/html/HtmlConstants.h.
    virtual QString htmlRepresentation(QVariantMap &options) { return ElementHtml::style(*this, options); }

    // Changes ----------------------------------------------------------------------
    void didChangeValueForKey(const QString &key) override;
    void didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects) override;
    // Several changes as one user action: one undo step named by the key of
    // "UndoActionStrings" (or by what the changes named it, for null).
    [[nodiscard]] UndoableEdit undoableEdit(const char *actionNameKey) const { return UndoableEdit(*this, actionNameKey); }

    // Position and size (ElementPlacement) ---------------------------------------------
    float x() const { return m_placement.x(); }
    void setX(float x) { m_placement.setX(x); }
    float y() const { return m_placement.y(); }
    void setY(float y) { m_placement.setY(y); }
    float width() const { return m_placement.width(); }
    float height() const { return m_placement.height(); }
    float centerX() const { return m_placement.centerX(); }
    void setCenterX(float x) { m_placement.setCenterX(x); }
    float centerY() const { return m_placement.centerY(); }
    void setCenterY(float y) { m_placement.setCenterY(y); }
    // Kinds whose content sets their size, or moves with them, replace these.
    virtual void setWidth(float width) { m_placement.setWidth(width); }
    virtual void setHeight(float height) { m_placement.setHeight(height); }
    virtual void offset(const QPointF &delta) { m_placement.offset(delta); }
    QVariant valueForKey(const QString &key) const override;

    // Following the page (ElementAutoresize) ---------------------------------------------
    void autoResizeWidthWithLayoutPriorWidth(float priorWidth, float newWidth) override;
    void autoResizeHeightWithLayoutPriorHeight(float priorHeight, float newHeight) override;

    // Working state ------------------------------------------------------------------
    // Set by ElementResizeTracker and ElementRotateTracker while they run.
    const ElementDragState &dragState() const { return m_dragState; }
    ElementDragState &dragState() { return m_dragState; }
    bool isResizing() const { return m_dragState.isResizing(); }
    bool isRotating() const { return m_dragState.isRotating(); }
    ElementGeometry &geometry() { return m_geometry; }
    const ElementGeometry &geometry() const { return m_geometry; }
    ElementRedraw &redraw() { return m_redraw; }
    const ElementRedraw &redraw() const { return m_redraw; }
    ElementTitleEditing &titleEditing() { return m_titleEditing; }
    const ElementTitleEditing &titleEditing() const { return m_titleEditing; }
    void calcVisPoints() { m_geometry.calcVisPoints(); }
    int minXVisPoint() const { return m_geometry.minXVisPoint(); }
    int maxXVisPoint() const { return m_geometry.maxXVisPoint(); }
    int minYVisPoint() const { return m_geometry.minYVisPoint(); }
    int maxYVisPoint() const { return m_geometry.maxYVisPoint(); }
    // Holds back drawing, and with it the making of the outline.
    struct DrawingSuppression
    {
        NestingCounter::Scope drawing;
        NestingCounter::Scope path;
    };
    [[nodiscard]] DrawingSuppression suppressingDrawing()
    {
        return {m_redraw.suppressingDrawing(), m_geometry.suppressingPathGen()};
    }

    // Drawing ----------------------------------------------------------------------
    // The element draws its predraw, its content and its postdraw; a kind
    // draws its content (a note's text, a grid's days) in drawContent, which
    // is clipped to the outline and turned with the element, and may replace
    // either half.
    virtual void draw(QPainter &painter, ElementSelection selection) { m_drawing.draw(painter, selection); }
    virtual void predraw(QPainter &painter, ElementSelection) { m_drawing.predraw(painter); }
    virtual void drawContent(QPainter &, ElementSelection) {}
    virtual void postdraw(QPainter &painter, ElementSelection) { m_drawing.postdraw(painter); }
    // Drawn over the element's cached look, never into it.
    virtual void noncachedFinalDraw(QPainter &painter)
    {
        m_drawing.nonCachedFinalDrawForExternalDragInRect(painter, QRectF());
    }
    // Where the title draws, in a coordinate system centred on the element.
    virtual QRectF titleRect() const { return rects().normalizedBasePointsDisplayRectInsetForCornerCurveAndMargins(); }
    // Where the page view's editor of the element's own title goes, on the
    // page: over the element's text.
    virtual QRectF titleEditorRect() const
    {
        return rects().insetRectForCornerCurvatureAndMargins(geometry().visBounds());
    }
    // The outline the page view animates round the selected element; none.
    virtual QPainterPath animatedSelectionPath() const { return {}; }
    // How the page view draws the element: through its cache.
    void fastDrawRect(QPainter &painter, const QRectF &rect, ElementSelection selection,
                      ElementDrawingCache::Output output)
    {
        m_drawingCache.fastDrawRect(painter, rect, selection, output);
    }
    bool needsSelectionFrame() const { return m_drawing.needsSelectionFrame(); }
    ElementDrawing &drawing() { return m_drawing; }
    ElementDrawingCache &drawingCache() { return m_drawingCache; }
    const ElementDrawingCache &drawingCache() const { return m_drawingCache; }
    ElementRects rects() const { return ElementRects(*this); }
    ElementHitTesting hitTesting() { return ElementHitTesting(*this); }
    // The element as a picture, PNG, TIFF, PDF or EPS of its own.
    ElementOutput output() { return ElementOutput(*this); }

    // Whether elements draw through their caches; a debugging switch.
    static bool isCachedDrawing() { return s_isCachedDrawing; }
    static void toggleCachedDrawing() { s_isCachedDrawing = !s_isCachedDrawing; }

    // What element kinds override ----------------------------------------------------
    // The element changed: draw it again from scratch.
    void needsDisplay() override { m_redraw.needsDisplay(); }
    virtual bool isGrid() const { return false; }
    virtual bool canSetTextAlignment() const { return true; }
    // Shapes beyond the rectangle and the oval, for the inspector.
    virtual bool canDrawOddFrameShapes() const { return false; }
    // The title a new element of the kind starts with; none by default.
    virtual AttributedString defaultAttributedTitle() const { return {}; }
    // The colour the colour panel edits, and its change; none by default.
    virtual QColor color() const { return {}; }
    virtual void changeColor(const QColor &) {}
    // The edit menu's commands, when the element handles them itself.
    virtual bool canHandlePaste() const { return false; }
    virtual bool handlePaste() { return false; }
    virtual bool handleCopy() { return false; }
    virtual bool canHandleCut() const { return false; }
    virtual bool handleCut() { return false; }
    virtual bool canHandleClear() const { return false; }
    virtual bool handleClear() { return false; }
    // What the calendar and the layout tell every element.
    virtual void calendarEventsChanged() {}
    virtual void calendarIntervalNamesChanged() {}
    virtual void calendarDatesChanged(int mode) {}
    virtual void calendarLayoutDateChanged() {}
    // Redraws a title that shows the page's date.
    virtual void calendarLayoutCurrentPageStartDateChanged();
    // Around a change of the layout's current page, and before undo or redo
    // changes it.
    virtual void prePageChange() {}
    virtual void postPageChange() {}
    virtual void preUndoMgrPageChange() {}
    // Whether a page the layout makes next to a page holding this element,
    // and no other, gets a copy of its own (a note) rather than the element.
    virtual bool isCopiedOntoNewPages() const { return false; }

private:
    friend class ElementDictionaryForm;

    template<class T>
    void setOutlineUndoably(const Attribute<DisplayItem, T> &row, const T &newValue)
    {
        const UndoableChange step(*this, row.restoring(*this, value(row)), row.undoActionName());
        setValue(row, newValue);
        m_geometry.clearVisPath();
    }
    ElementGeometry m_geometry{*this};
    ElementPlacement m_placement{*this};
    ElementRedraw m_redraw{*this};
    ElementDrawing m_drawing{*this};
    ElementDrawingCache m_drawingCache{*this};
    ElementDragState m_dragState;
    bool m_inSetFromDictRep = false;
    // Last, so that a running edit's editor is closed before the rest goes.
    ElementTitleEditing m_titleEditing{*this};

    static bool s_isCachedDrawing;
};

#pragma once

#include "model/ArchivedAttribute.h"
#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/CalendarImage.h"
#include "model/GridCellKind.h"
#include "model/OVManagedObject.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class DisplayStyleGridServices;
class DisplayStyleParent;
class Event;

// The look of one visible piece (entity "DisplayStyle"): a day cell of a
// grid, the grid's title, a day-name cell, or the bar of an event. It holds
// the fill, the frame with its shape, a picture, the text colour and font and
// where the day number goes.
//
// A style belongs to a day layout (one date's cell), to a grid as one of its
// four masters (the roles exclude one another), to an event, or, as an
// inspection clone in the scratch context, to nothing: such a temporary style
// carries a back-reference to its grid and a type code, and its changes are
// never undoable: it tells its grid of each stored value it takes (not of one
// it loses) and of each change of its picture, and the grid writes them into
// the cells' real styles.
//
// Each setter is one undo step named after its attribute, not while the style
// reads a dictionary or is temporary. Some do more: a new shape brings the
// parameters it reads (a zero corner radius, a five-pointed star of middle
// depth); a master is never locked; a title style's text colour and font are
// its grid's title's, and a day-name style's font tells its grid. A change of
// a master's stored value or of its picture is copied by its grid to the
// unlocked own styles of the days that follow the master, in the same step.
class DisplayStyle : public OVManagedObject
{
public:
    enum FillMode {
        NoFill = 0,
        SolidFill = 1,
        GradientFill = 2,
    };
    enum Shape {
        RectangleShape = 0,
        RoundedRectangleShape = 1,
        CircleShape = 2,
        StarShape = 3,
        HeartShape = 4,
        DiamondShape = 5,
        EllipseShape = 6,
        RoundedSquareShape = 7,
    };

    // In the order of the dictionary form.
    struct Attributes : AttributeTable
    {
        using enum AttributeUse;
        ArchivedAttribute<DisplayStyle, QColor> textColor{this, "textColor", "textColorData", &DisplayStyle::setTextColor,
                                                          "ChangeColorActionName", Copied, QColor(Qt::black)};
        // The application's font while none is stored.
        ArchivedAttribute<DisplayStyle, QFont> textFont{this, "textFont", "textFontData", &DisplayStyle::setTextFont,
                                                        "ChangeFontActionName", Copied};
        // Where the day number sits in the free space of its cell, 0 to 1.
        Attribute<DisplayStyle, float> dayNumberHorizPlacement{this, "dayNumberHorizPlacement",
                                                               &DisplayStyle::setDayNumberHorizPlacement,
                                                               "ChangeDayNumberPositionActionName", Copied | DefaultWhenNull};
        Attribute<DisplayStyle, float> dayNumberVertPlacement{this, "dayNumberVertPlacement",
                                                              &DisplayStyle::setDayNumberVertPlacement,
                                                              "ChangeDayNumberPositionActionName", Copied | DefaultWhenNull};
        // The day number is an obstacle the events' text flows around.
        Attribute<DisplayStyle, bool> dayNumberCausesWrap{this, "dayNumberCausesWrap", &DisplayStyle::setDayNumberCausesWrap,
                                                          "ChangeDayNumWrapActionName", Copied};
        Attribute<DisplayStyle, bool> dayNumberVisible{this, "dayNumberVisible", &DisplayStyle::setDayNumberVisible,
                                                       "ChangeDayNumberVisibleActionName", Copied};
        // Degrees; 360 and more turns back to 0 (validateValueForKey).
        Attribute<DisplayStyle, float> fillAngle{this, "fillAngle", &DisplayStyle::setFillAngle,
                                                 "ChangeFillAngleActionName", Copied};
        ArchivedAttribute<DisplayStyle, QColor> fillColor{this, "fillColor", "fillColorData", &DisplayStyle::setFillColor,
                                                          "ChangeColorActionName", Copied, QColor(Qt::white)};
        ArchivedAttribute<DisplayStyle, QColor> fillEndColor{this, "fillEndColor", "fillEndColorData",
                                                             &DisplayStyle::setFillEndColor, "ChangeColorActionName",
                                                             Copied, QColor(Qt::white)};
        Attribute<DisplayStyle, int> fillMode{this, "fillMode", &DisplayStyle::setFillMode, "ChangeFillStyleActionName",
                                              Copied};
        ArchivedAttribute<DisplayStyle, QColor> frameColor{this, "frameColor", "frameColorData",
                                                           &DisplayStyle::setFrameColor, "ChangeColorActionName", Copied,
                                                           QColor::fromRgbF(0.5f, 0.5f, 0.5f)};
        // 0 draws no frame.
        Attribute<DisplayStyle, float> frameThickness{this, "frameThickness", &DisplayStyle::setFrameThickness,
                                                      "ChangeFrameThicknessActionName", Copied | DefaultWhenNull};
        // Kept and copied for the documents that have them; nothing draws them.
        Attribute<DisplayStyle, float> frameHorizPlacement{this, "frameHorizPlacement",
                                                           &DisplayStyle::setFrameHorizPlacement, nullptr, Copied};
        Attribute<DisplayStyle, float> frameScaleHorizontal{this, "frameScaleHorizontal",
                                                            &DisplayStyle::setFrameScaleHorizontal, nullptr, Copied};
        Attribute<DisplayStyle, float> frameScaleVertical{this, "frameScaleVertical",
                                                          &DisplayStyle::setFrameScaleVertical, nullptr, Copied};
        Attribute<DisplayStyle, float> frameVertPlacement{this, "frameVertPlacement",
                                                          &DisplayStyle::setFrameVertPlacement, nullptr, Copied};
        // One of Shape.
        Attribute<DisplayStyle, int> shape{this, "shape", &DisplayStyle::setShape, "ChangeFrameShapeActionName", Copied};
        // What the parameters mean is the shape's; their steps are named by it
        // (undoStringForKey).
        Attribute<DisplayStyle, float> shapeParam1{this, "shapeParam1", &DisplayStyle::setShapeParam1, nullptr,
                                                   Copied | DefaultWhenNull};
        Attribute<DisplayStyle, float> shapeParam2{this, "shapeParam2", &DisplayStyle::setShapeParam2, nullptr,
                                                   Copied | DefaultWhenNull};
        Attribute<DisplayStyle, float> shapeParam3{this, "shapeParam3", &DisplayStyle::setShapeParam3, nullptr,
                                                   Copied | DefaultWhenNull};
        // The picture is clipped to the shape, else it covers the whole cell.
        Attribute<DisplayStyle, bool> imageDrawsInShape{this, "imageDrawsInShape", &DisplayStyle::setImageDrawsInShape,
                                                        nullptr, Copied};
        // A per-day style that master changes and bulk application leave alone.
        Attribute<DisplayStyle, bool> locked{this, "locked", &DisplayStyle::setLocked, "ChangeLockActionName", Copied};
    };
    static const Attributes &keys();
    static const QStringList &copyKeys();

    // Fill -------------------------------------------------------------------
    int fillMode() const { return value(keys().fillMode); }
    void setFillMode(int mode) { setUndoably(keys().fillMode, mode); }
    // White while none is stored.
    QColor fillColor() const { return decodedValue(keys().fillColor); }
    void setFillColor(const QColor &color) { setUndoably(keys().fillColor, color); }
    QColor fillEndColor() const { return decodedValue(keys().fillEndColor); }
    void setFillEndColor(const QColor &color) { setUndoably(keys().fillEndColor, color); }
    float fillAngle() const { return value(keys().fillAngle); }
    void setFillAngle(float angle);

    // Frame and shape ----------------------------------------------------------
    // Grey while none is stored.
    QColor frameColor() const { return decodedValue(keys().frameColor); }
    void setFrameColor(const QColor &color) { setUndoably(keys().frameColor, color); }
    float frameThickness() const { return value(keys().frameThickness); }
    void setFrameThickness(float thickness) { setUndoably(keys().frameThickness, thickness); }
    float frameHorizPlacement() const { return value(keys().frameHorizPlacement); }
    void setFrameHorizPlacement(float placement) { setUndoably(keys().frameHorizPlacement, placement); }
    float frameVertPlacement() const { return value(keys().frameVertPlacement); }
    void setFrameVertPlacement(float placement) { setUndoably(keys().frameVertPlacement, placement); }
    float frameScaleHorizontal() const { return value(keys().frameScaleHorizontal); }
    void setFrameScaleHorizontal(float scale) { setUndoably(keys().frameScaleHorizontal, scale); }
    float frameScaleVertical() const { return value(keys().frameScaleVertical); }
    void setFrameScaleVertical(float scale) { setUndoably(keys().frameScaleVertical, scale); }
    int shape() const { return value(keys().shape); }
    // With the parameters the new shape reads; one undo step for all.
    void setShape(int shape);
    // Rounded shapes: the corner radius in hundreds of points; star: the
    // number of points in tens.
    float shapeParam1() const { return value(keys().shapeParam1); }
    void setShapeParam1(float value);
    // Star: the depth of its notches.
    float shapeParam2() const { return value(keys().shapeParam2); }
    void setShapeParam2(float value);
    float shapeParam3() const { return value(keys().shapeParam3); }
    void setShapeParam3(float value) { setUndoably(keys().shapeParam3, value); }
    bool imageDrawsInShape() const { return value(keys().imageDrawsInShape); }
    void setImageDrawsInShape(bool inShape) { setUndoably(keys().imageDrawsInShape, inShape); }

    // Text and day number ------------------------------------------------------
    // A title style answers its grid's title colour and font first; black and
    // the application's font while none is stored.
    QColor textColor() const;
    void setTextColor(const QColor &color);
    QFont textFont() const;
    void setTextFont(const QFont &font);
    float dayNumberHorizPlacement() const { return value(keys().dayNumberHorizPlacement); }
    void setDayNumberHorizPlacement(float placement) { setUndoably(keys().dayNumberHorizPlacement, placement); }
    float dayNumberVertPlacement() const { return value(keys().dayNumberVertPlacement); }
    void setDayNumberVertPlacement(float placement) { setUndoably(keys().dayNumberVertPlacement, placement); }
    bool dayNumberCausesWrap() const { return value(keys().dayNumberCausesWrap); }
    void setDayNumberCausesWrap(bool wraps) { setUndoably(keys().dayNumberCausesWrap, wraps); }
    bool dayNumberVisible() const { return value(keys().dayNumberVisible); }
    void setDayNumberVisible(bool visible) { setUndoably(keys().dayNumberVisible, visible); }

    // A master is never locked: true is stored as false.
    bool locked() const { return value(keys().locked); }
    void setLocked(bool locked);

    // The menu and panel commands.
    void changeFontTo(const QFont &font) { setTextFont(font); }
    void changeColor(const QColor &color) { setTextColor(color); }
    // The picture file at `path` becomes the style's picture.
    void changePicture(const QString &path);
    // The style shows the document's picture `name` (none for the empty
    // name); a style without a picture is given one, and its owner (or a
    // temporary style's grid) is told once it is linked and named.
    void setPictureName(const QString &name);

    // The picture -----------------------------------------------------------------
    // Made when the style is first given one.
    CalendarImage *calendarImage() const;
    void setCalendarImage(CalendarImage *image);
    // The style's picture changed: its owner redraws.
    void cImageNeedsDisplay(ManagedObject *image);
    // A stored value of the style's picture changed: a master's change
    // reaches the pictures of the days that follow it.
    void cImageValueChanged(const QString &key);

    // Owners ------------------------------------------------------------------------
    // The day layout whose own look this is, if any.
    ManagedObject *dayLayout() const;
    // The grid whose master of the kind this is, if any; setting one clears
    // the other three roles.
    ManagedObject *gridOwningMaster(GridCellKind kind) const;
    void setGridOwningMaster(GridCellKind kind, ManagedObject *grid);
    // The first master owner, else the day layout's grid, else the grid of a
    // temporary style.
    ManagedObject *grid() const;
    // The event whose look this is, if any.
    Event *event() const;
    bool isEventDisplayStyle() const { return event() != nullptr; }
    // The day layout, else the grid, else the event.
    DisplayStyleParent *activeParent() const;

    bool isAnyMasterDisplayStyle() const;
    bool isMasterGridTitleStyle() const { return gridOwningMaster(GridCellKind::Title) != nullptr; }
    bool isMasterGridDayNameStyle() const { return gridOwningMaster(GridCellKind::DayName) != nullptr; }
    // A master or a day layout of the grid's title (day names), or a temporary
    // style standing for them.
    bool isGridTitleDisplayStyle() const;
    bool isGridDayNameDisplayStyle() const;

    // Temporary inspection styles -------------------------------------------------
    // Type codes 1-4 stand for the style-less in-interval, out-of-interval,
    // title and day-name cells of the current page, 5-8 for the selected ones.
    void setTempInspectionGrid(ManagedObject *grid, int type);
    ManagedObject *tempInspectionGrid() const;
    int tempInspectionType() const { return m_tempInspectionType; }
    bool isTemporaryStyle() const { return !m_tempInspectionGrid.expired(); }

    // For the inspector --------------------------------------------------------------
    bool canEditDayNumber() const;
    bool canEditImage() const;
    bool canFrameBeNonRectangular() const { return true; }
    bool lockEnabled() const { return !isAnyMasterDisplayStyle(); }
    // The name of the undo step that changes `key` ("shapeParam1" by the
    // current shape, "calendarImage" the picture's); null when the change has
    // no name of its own.
    QString undoStringForKey(const QString &key) const;

    // Redraw, or refresh the inspectors, through the owner.
    void needsDisplay();
    void needsUIUpdate();

    // Dictionary form -------------------------------------------------------------------
    // {"entityName": "DisplayStyle", "internal": the copy keys' values,
    // "relationships": {"calendarImage": the picture's}} (no "relationships"
    // without a picture); kept until the style or its picture changes.
    QVariantMap dictionaryRepresentation() const;
    // Takes the copy keys' values that have the right type, each through its
    // setter (a master stays unlocked), and the picture; false (nothing
    // changed) for a dictionary of another entity. A temporary style becomes
    // an ordinary one.
    bool setFromDictionaryRepresentation(const QVariantMap &dictionary);
    // Why `dictionary`, from outside the document (a pasted style), is not
    // one to make a style of whole: it names another entity or none, or a
    // part or value is not of the kind its key takes. Empty when it is one.
    static QString dictionaryProblem(const QVariantMap &dictionary);

    // Not while reading a dictionary, nor for a temporary style.
    bool registersOwnUndo() const override;
    // A fill angle that is no number is refused; 360 and more becomes 0.
    bool validateValueForKey(QVariant &value, const QString &key) override;
    using ManagedObject::didChangeValueForKey;
    void didChangeValueForKey(const QString &key) override;

private:
    // The shape with the parameters it reads as stored (nothing where nothing
    // is), as one undo step restores them.
    struct ShapeValues
    {
        QVariant shape;
        QVariant param1;
        QVariant param2;
    };
    // What keeps a dictionary from being read at all; empty when it reads.
    static QString formProblem(const QVariantMap &dictionary);
    ShapeValues shapeValues() const;
    UndoManager::Action restoringShapeValues(const ShapeValues &values);
    void restoreShapeValues(const ShapeValues &values);
    void giveShapeItsParameters(int shape);
    // What the title's grid answers, else the style's own value.
    template<class T>
    T titleValueOr(std::optional<T> (DisplayStyleGridServices::*titleValue)(const DisplayStyle *) const,
                   const ArchivedAttribute<DisplayStyle, T> &row) const;
    // A master's change, once its undo step has closed, goes to its grid for
    // the days that follow the master; none from undo or redo, whose steps
    // hold the days' changes already.
    void rippleWhenStepCloses(std::function<void(DisplayStyleGridServices &grid, DisplayStyle &master)> ripple);
    void reportToInspectionGrid(const QString &key);
    DisplayStyleGridServices *owningTitleGrid() const;
    DisplayStyleGridServices *owningDayNameGrid() const;
    // The owners, each looked up once for a change: an event's look changes
    // by the thousand while events are made.
    struct Owners
    {
        ManagedObject *dayLayout = nullptr;
        ManagedObject *master = nullptr;
        Event *event = nullptr;
    };
    Owners owners() const;
    ManagedObject *firstGridOwningMaster() const;
    // The grid of a style that is no grid's master.
    ManagedObject *gridWithoutMaster(const ManagedObject *dayLayout) const;
    DisplayStyleParent *activeParent(const Owners &owners) const;
    bool isAnyMasterDisplayStyle(const Owners &owners) const;
    void needsDisplay(const Owners &owners);
    bool belongsToGridCells(GridCellKind kind) const;

    bool m_inSetFromDictRep = false;
    bool m_takingNewPicture = false;
    mutable bool m_changedSinceLastDictCache = true;
    mutable QVariantMap m_dictionaryRepCache;
    std::weak_ptr<ManagedObject> m_tempInspectionGrid;
    int m_tempInspectionType = 0;
};

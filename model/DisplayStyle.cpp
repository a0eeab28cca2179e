/*
 * Keeps the look of one visible piece and passes its changes on to whoever shows it. Setters write
 * through undoable steps; what they store comes back through didChangeValueForKey, which marks the
 * cached dictionary stale, sends a master's value to its grid, reports a temporary style's value
 * to the inspection grid and asks the owner to redraw. The owner is looked up through
 * relationships at each change, day layout first, then grid, then event. Two flags hold notices
 * back while a dictionary is read or a new picture is put together.
 */
#include "model/DisplayStyle.h"

#include "model/CalendarImage.h"
#include "model/DisplayStyleGridServices.h"
#include "model/DisplayStyleParent.h"
#include "model/Event.h"
#include "model/ModelLog.h"
#include "model/UndoActionNames.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/values/VariantKinds.h"
#include "model/ModelConstants.h"

#include <QScopedValueRollback>

#include <optional>

namespace {

const RelationshipKey CalendarEventKey(QStringLiteral("calendarEvent"));
const RelationshipKey DetachedEventKey(QStringLiteral("detachedEvent"));
const RelationshipKey DayLayoutKey(QStringLiteral("dayLayout"));
const RelationshipKey CalendarImageRelationship(CalendarImageKey);

bool hasCornerRadius(int shape)
{
    return shape == DisplayStyle::RoundedRectangleShape || shape == DisplayStyle::RoundedSquareShape;
}

// The step names of the shape parameters follow what the shape makes of them;
// other shapes have no use for them.
const char *shapeParam1ActionName(int shape)
{
    if (hasCornerRadius(shape))
        return "DisplayItemCornerRadiusActionName";
    // A null name is allowed: undoStringForKey turns it into an empty string, and the setters pass
    // it to setUndoably as it is.
    return shape == DisplayStyle::StarShape ? "ChangeStarPointsActionName" : nullptr;
}

const char *shapeParam2ActionName(int shape)
{
    return shape == DisplayStyle::StarShape ? "ChangeStarConcavityActionName" : nullptr;
}

// Temporary type codes of the title and day-name cells, for the page and for
// the selection.
bool isTitleType(int type)
{
    // The selection's codes are the page's plus four, so 3 and 7 both mean the title.
    return type == 3 || type == 7;
}
bool isDayNameType(int type)
{
    return type == 4 || type == 8;
}

} // namespace

const DisplayStyle::Attributes &DisplayStyle::keys()
{
    // Built on the first call and shared by all styles. Rows may be held by reference, as the
    // table lives until the program ends.
    static const Attributes table;
    return table;
}

const QStringList &DisplayStyle::copyKeys()
{
    static const QStringList keys = DisplayStyle::keys().copyKeys();
    return keys;
}

// Setters with more to them ---------------------------------------------------------

void DisplayStyle::setFillAngle(float angle)
{
    // Validated before the undoable write, so that the adjusted angle is what goes in: 360 and 400
    // both become 0, as no remainder is taken, while 359.5 stays.
    QVariant validated = angle;
    validateValueForKey(validated, keys().fillAngle.name());
    setUndoably(keys().fillAngle, validated.toFloat());
}

void DisplayStyle::setShape(int shape)
{
    // The three old values are read before anything is written, so one undo brings back the shape
    // together with its parameters.
    const UndoableChange step(*this, restoringShapeValues(shapeValues()), keys().shape.undoActionName());
    // A temporary style's grid takes the whole style when told of the shape,
    // so its parameters must be in place by then.
    const bool temporary = isTemporaryStyle();
    if (temporary && !m_inSetFromDictRep)
        giveShapeItsParameters(shape);
    setValue(keys().shape, shape);
    // An ordinary style takes the shape first, then the parameters as changes of their own. While
    // a dictionary is read neither branch runs, or the defaults would get in the way of the
    // parameters the dictionary brings.
    if (!temporary && !m_inSetFromDictRep)
        giveShapeItsParameters(shape);
}

void DisplayStyle::giveShapeItsParameters(int shape)
{
    // An inspection clone's values only reach its grid as the shape's change.
    const auto set = [this](const Attribute<DisplayStyle, float> &row, float value) {
        // The primitive write is there to stay quiet; the setValue of the shape that follows in
        // setShape is what tells the grid.
        if (isTemporaryStyle())
            setPrimitiveValue(row, value);
        else
            setValue(row, value);
    };
    // Choosing the star stores 0.5 and 0.5, which is five points (counted in tens) and notches of
    // middle depth. A rounded shape resets only the first parameter, and the other shapes leave
    // both as they were.
    if (hasCornerRadius(shape)) {
        set(keys().shapeParam1, 0.0f);
    } else if (shape == StarShape) {
        set(keys().shapeParam1, 0.5f);
        set(keys().shapeParam2, 0.5f);
    }
}

DisplayStyle::ShapeValues DisplayStyle::shapeValues() const
{
    // Primitive variants and not the typed getters, so that a value never stored is remembered as
    // missing and isn't restored as a default.
    return {primitiveValueForKey(keys().shape), primitiveValueForKey(keys().shapeParam1),
            primitiveValueForKey(keys().shapeParam2)};
}

UndoManager::Action DisplayStyle::restoringShapeValues(const ShapeValues &values)
{
    // The values are captured by copy, because the action runs when the caller's locals are long
    // gone; the style itself comes in as the argument.
    return UndoableChange::callOn(*this, [values](DisplayStyle &self) { self.restoreShapeValues(values); });
}

void DisplayStyle::restoreShapeValues(const ShapeValues &values)
{
    // Records the values now in place before they are overwritten, so that redo can restore them
    // in the same way.
    const UndoableChange step(*this, restoringShapeValues(shapeValues()), keys().shape.undoActionName());
    // All three are written directly and not through setShape, which would put the defaults in
    // place of the remembered parameters.
    setValueForKey(values.shape, keys().shape);
    setValueForKey(values.param1, keys().shapeParam1);
    setValueForKey(values.param2, keys().shapeParam2);
}

void DisplayStyle::setShapeParam1(float value)
{
    setUndoably(keys().shapeParam1, value, shapeParam1ActionName(shape()));
}

void DisplayStyle::setShapeParam2(float value)
{
    setUndoably(keys().shapeParam2, value, shapeParam2ActionName(shape()));
}

void DisplayStyle::setLocked(bool locked)
{
    setUndoably(keys().locked, locked && !isAnyMasterDisplayStyle());
}

// Colour and font share this lookup, each passing its own question to the grid as a member
// pointer. The style's own value is used when it is no title's, when no grid is found, or when the
// grid answers with an empty optional.
template<class T>
T DisplayStyle::titleValueOr(std::optional<T> (DisplayStyleGridServices::*titleValue)(const DisplayStyle *) const,
                             const ArchivedAttribute<DisplayStyle, T> &row) const
{
    if (isGridTitleDisplayStyle()) {
        if (const DisplayStyleGridServices *grid = owningTitleGrid())
            if (const std::optional<T> value = (grid->*titleValue)(this))
                return *value;
    }
    return decodedValue(row);
}

QColor DisplayStyle::textColor() const
{
    return titleValueOr(&DisplayStyleGridServices::tileDisplayStyleNeedsTitleColor, keys().textColor);
}

// A temporary style doesn't address the title from here; its grid hears of the colour through
// didChangeValueForKey.
void DisplayStyle::setTextColor(const QColor &color)
{
    setUndoably(keys().textColor, color);
    // After the style's own step, so that the title's change is a step of its own.
    if (!isTemporaryStyle() && isGridTitleDisplayStyle())
        if (DisplayStyleGridServices *grid = owningTitleGrid())
            grid->tileDisplayStyleTextColorChanged(color);
}

QFont DisplayStyle::textFont() const
{
    return titleValueOr(&DisplayStyleGridServices::tileDisplayStyleNeedsTitleFont, keys().textFont);
}

void DisplayStyle::setTextFont(const QFont &font)
{
    setUndoably(keys().textFont, font);
    // As with the colour, an inspection clone's font reaches its grid through didChangeValueForKey
    // alone.
    if (isTemporaryStyle())
        return;
    if (isGridTitleDisplayStyle())
        if (DisplayStyleGridServices *grid = owningTitleGrid())
            grid->tileDisplayStyleFontChanged(font);
    if (isGridDayNameDisplayStyle())
        if (DisplayStyleGridServices *grid = owningDayNameGrid())
            grid->dayNameDisplayStyleFontChanged(font);
}

void DisplayStyle::changePicture(const QString &path)
{
    // A style without a picture must already be in a context, since the new picture is inserted
    // there.
    CalendarImage *picture = calendarImage();
    if (!picture) {
        picture = managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity);
        setCalendarImage(picture);
    }
    picture->setImageWithPath(path);
}

void DisplayStyle::setPictureName(const QString &name)
{
    // A picture already there is renamed in place, even to the empty name, and stays linked.
    if (CalendarImage *picture = calendarImage()) {
        picture->setName(name);
        return;
    }
    // Without a picture the empty name already holds, so no object is inserted for it.
    if (name.isEmpty() || !managedObjectContext())
        return;
    auto *picture = managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity);
    {
        // Told once the picture is whole: a temporary style hands its grid
        // the change only once, and a half-linked picture would reach no cell.
        const QScopedValueRollback takingPicture(m_takingNewPicture, true);
        setCalendarImage(picture);
        picture->setName(name);
    }
    // The flag is down again here, so this call gets through; inside the block it would have
    // returned early.
    cImageNeedsDisplay(picture);
}

// The picture -------------------------------------------------------------------------

CalendarImage *DisplayStyle::calendarImage() const
{
    return dynamic_cast<CalendarImage *>(objectForKey(CalendarImageRelationship));
}

void DisplayStyle::setCalendarImage(CalendarImage *image)
{
    setObjectForKey(image, CalendarImageRelationship);
}

void DisplayStyle::cImageValueChanged(const QString &key)
{
    // Only the key is captured. The value is read when the step closes, so the days get the
    // picture's latest one, and a picture unlinked by then sends nothing.
    rippleWhenStepCloses([key](DisplayStyleGridServices &grid, DisplayStyle &master) {
        if (const CalendarImage *picture = master.calendarImage())
            grid.rippleMasterDisplayStyle(&master, QVariantMap{{key, picture->primitiveValueForKey(key)}});
    });
}

void DisplayStyle::rippleWhenStepCloses(std::function<void(DisplayStyleGridServices &, DisplayStyle &)> ripple)
{
    if (!isAnyMasterDisplayStyle() || isUndoingOrRedoing())
        return;
    // The grid is looked up when the action runs and not now, so a master that changed grids
    // within the step ripples to the one it ends up with.
    UndoableChange::whenStepsClose(UndoableChange::callOn(*this, [ripple = std::move(ripple)](DisplayStyle &master) {
        // Still a master of a grid by the time the step has closed.
        if (auto *grid = dynamic_cast<DisplayStyleGridServices *>(master.grid()); grid && master.isAnyMasterDisplayStyle())
            ripple(*grid, master);
    }));
}

void DisplayStyle::cImageNeedsDisplay(ManagedObject *)
{
    // Both cases send their notice later: setFromDictionaryRepresentation ends with needsDisplay,
    // and setPictureName calls this method again once the picture has its name.
    if (m_inSetFromDictRep || m_takingNewPicture)
        return;
    // The cached dictionary contains the picture's form too, so a change of the picture alone
    // makes it stale.
    m_changedSinceLastDictCache = true;
    if (isTemporaryStyle()) {
        reportToInspectionGrid(CalendarImageKey);
        return;
    }
    if (DisplayStyleParent *parent = activeParent())
        parent->displayStyleNeedsDisplay(this);
}

// Owners ----------------------------------------------------------------------------------

ManagedObject *DisplayStyle::dayLayout() const
{
    return objectForKey(DayLayoutKey);
}

ManagedObject *DisplayStyle::gridOwningMaster(GridCellKind kind) const
{
    return objectForKey(masterStyleOwnerKey(kind));
}

void DisplayStyle::setGridOwningMaster(GridCellKind kind, ManagedObject *grid)
{
    setExclusiveGridOwner(*this, &masterStyleOwnerKey, kind, grid);
}

ManagedObject *DisplayStyle::grid() const
{
    if (ManagedObject *master = firstGridOwningMaster())
        return master;
    return gridWithoutMaster(dayLayout());
}

ManagedObject *DisplayStyle::firstGridOwningMaster() const
{
    // The roles exclude one another, so the order settles nothing for a style whose owner was set
    // through setGridOwningMaster.
    for (GridCellKind kind : {GridCellKind::InInterval, GridCellKind::OutOfInterval, GridCellKind::DayName,
                              GridCellKind::Title})
        if (ManagedObject *owner = gridOwningMaster(kind))
            return owner;
    return nullptr;
}

ManagedObject *DisplayStyle::gridWithoutMaster(const ManagedObject *dayLayout) const
{
    // A day layout hangs on its grid by one of four relationships, depending on the kind of cell,
    // so each is tried until one answers.
    if (dayLayout) {
        for (GridCellKind kind : {GridCellKind::DayName, GridCellKind::InInterval, GridCellKind::OutOfInterval,
                                  GridCellKind::Title})
            if (ManagedObject *owner = dayLayout->objectForKey(dayLayoutOwnerKey(kind)))
                return owner;
    }
    // Reached when there is no layout or the layout is linked to no grid; null for a style that
    // isn't temporary.
    return tempInspectionGrid();
}

DisplayStyle::Owners DisplayStyle::owners() const
{
    // Plain pointers, meant for the change at hand and not for keeping. The inspection grid is not
    // among them, so the helpers that take the owners still ask for it themselves.
    return {dayLayout(), firstGridOwningMaster(), event()};
}

Event *DisplayStyle::event() const
{
    // An event refers to its style through one of two relationships, depending on whether it is
    // detached; a cast of null stays null, so the second is tried.
    if (auto *event = dynamic_cast<Event *>(objectForKey(CalendarEventKey)))
        return event;
    return dynamic_cast<Event *>(objectForKey(DetachedEventKey));
}

DisplayStyleParent *DisplayStyle::activeParent() const
{
    return activeParent(owners());
}

DisplayStyleParent *DisplayStyle::activeParent(const Owners &owners) const
{
    // The layout comes before its grid, so a change to one day's look is handled by that day.
    if (auto *layout = dynamic_cast<DisplayStyleParent *>(owners.dayLayout))
        return layout;
    // This also brings in the inspection grid, which makes it the parent of a temporary style that
    // has no layout.
    ManagedObject *grid = owners.master ? owners.master : gridWithoutMaster(owners.dayLayout);
    if (auto *owner = dynamic_cast<DisplayStyleParent *>(grid))
        return owner;
    return owners.event;
}

bool DisplayStyle::isAnyMasterDisplayStyle() const
{
    return isAnyMasterDisplayStyle(owners());
}

bool DisplayStyle::isAnyMasterDisplayStyle(const Owners &owners) const
{
    // A day layout outweighs a master link: a style that has both counts as the day's own, can be
    // locked and doesn't ripple.
    return !owners.dayLayout && !isTemporaryStyle() && owners.master;
}

bool DisplayStyle::belongsToGridCells(GridCellKind kind) const
{
    // A style counts for a kind in two ways: as the grid's master of it, or as the own look of a
    // day layout that the grid files under it.
    if (gridOwningMaster(kind))
        return true;
    const ManagedObject *layout = dayLayout();
    return layout && layout->objectForKey(dayLayoutOwnerKey(kind));
}

bool DisplayStyle::isGridTitleDisplayStyle() const
{
    return belongsToGridCells(GridCellKind::Title) || (isTemporaryStyle() && isTitleType(m_tempInspectionType));
}

bool DisplayStyle::isGridDayNameDisplayStyle() const
{
    return belongsToGridCells(GridCellKind::DayName) || (isTemporaryStyle() && isDayNameType(m_tempInspectionType));
}

// Tries the master link, then the day layout's grid, then the inspection grid. The result is null
// when the owner found offers no grid services, so callers test it.
DisplayStyleGridServices *DisplayStyle::owningTitleGrid() const
{
    ManagedObject *owner = gridOwningMaster(GridCellKind::Title);
    if (!owner && dayLayout())
        owner = dayLayout()->objectForKey(dayLayoutOwnerKey(GridCellKind::Title));
    if (!owner && (isTitleType(m_tempInspectionType) || isDayNameType(m_tempInspectionType)))
        owner = tempInspectionGrid();
    return dynamic_cast<DisplayStyleGridServices *>(owner);
}

// There is no step for the inspection grid here, because setTextFont, which calls this, has
// already returned for a temporary style.
DisplayStyleGridServices *DisplayStyle::owningDayNameGrid() const
{
    ManagedObject *owner = gridOwningMaster(GridCellKind::DayName);
    if (!owner && dayLayout())
        owner = dayLayout()->objectForKey(dayLayoutOwnerKey(GridCellKind::DayName));
    return dynamic_cast<DisplayStyleGridServices *>(owner);
}

// Temporary inspection styles ------------------------------------------------------------

void DisplayStyle::setTempInspectionGrid(ManagedObject *grid, int type)
{
    // Held weakly, so a clone doesn't keep its grid alive and stops being temporary when the grid
    // goes. Without a grid the type is 0, which matches neither the title nor the day-name codes.
    m_tempInspectionGrid = grid ? grid->weak_from_this() : std::weak_ptr<ManagedObject>();
    m_tempInspectionType = grid ? type : 0;
}

ManagedObject *DisplayStyle::tempInspectionGrid() const
{
    // The lock ends with this statement, so the pointer is good only while someone else owns the
    // grid; use it at once and don't store it.
    return m_tempInspectionGrid.lock().get();
}

void DisplayStyle::reportToInspectionGrid(const QString &key)
{
    if (auto *grid = dynamic_cast<DisplayStyleGridServices *>(tempInspectionGrid()))
        grid->tempDisplayStyleChangedKey(this, key, m_tempInspectionType);
}

// For the inspector ----------------------------------------------------------------------------

bool DisplayStyle::canEditDayNumber() const
{
    // The code alone decides for a temporary style: 1, 2, 5 and 6 stand for day cells and can be
    // edited, while 3, 4, 7 and 8 can't.
    if (isTemporaryStyle())
        return !isTitleType(m_tempInspectionType) && !isDayNameType(m_tempInspectionType);
    DisplayStyleParent *parent = activeParent();
    return !parent || parent->displayStyleCanEditDayNumber(const_cast<DisplayStyle *>(this));
}

bool DisplayStyle::canEditImage() const
{
    // Temporary styles have no rule of their own here; their grid answers as the parent. A style
    // without a parent may be edited.
    DisplayStyleParent *parent = activeParent();
    return !parent || parent->displayStyleCanEditImage(const_cast<DisplayStyle *>(this));
}

QString DisplayStyle::undoStringForKey(const QString &key) const
{
    const char *actionName = nullptr;
    // The two shape parameters are caught before the table is asked, because their rows carry no
    // name. Other rows without one, such as imageDrawsInShape, give an empty string.
    if (key == keys().shapeParam1.name())
        actionName = shapeParam1ActionName(shape());
    else if (key == keys().shapeParam2.name())
        actionName = shapeParam2ActionName(shape());
    else if (key == CalendarImageKey)
        actionName = "ChangePictureActionName";
    else if (const AttributeRow *row = keys().row(key))
        actionName = row->undoActionName();
    return actionName ? localizedUndoActionName(actionName) : QString();
}

void DisplayStyle::needsDisplay()
{
    needsDisplay(owners());
}

void DisplayStyle::needsDisplay(const Owners &owners)
{
    // Each value read from a dictionary would otherwise ask for a redraw; the reader asks once
    // after the flag has been cleared.
    if (m_inSetFromDictRep)
        return;
    if (DisplayStyleParent *parent = activeParent(owners))
        parent->displayStyleNeedsDisplay(this);
}

void DisplayStyle::needsUIUpdate()
{
    // Unlike needsDisplay, this isn't held back while a dictionary is read.
    if (DisplayStyleParent *parent = activeParent())
        parent->displayStyleNeedsUIUpdate(this);
}

// Dictionary form ---------------------------------------------------------------------------

QVariantMap DisplayStyle::dictionaryRepresentation() const
{
    // The flag alone isn't enough: it is also cleared after building a form that was not kept, and
    // then the empty cache leads to a new build.
    if (!m_changedSinceLastDictCache && !m_dictionaryRepCache.isEmpty())
        return m_dictionaryRepCache;
    const QVariantMap internal = storedValues(AttributeUse::Copied);
    QVariantMap dictionary{{EntityNameKey, DisplayStyleEntity}, {InternalKey, internal}};
    if (CalendarImage *picture = calendarImage())
        dictionary.insert(RelationshipsKey, QVariantMap{{CalendarImageKey, picture->dictionaryRepresentation()}});
    // A style with no stored values is not cached, though the caller still gets its dictionary
    // with an empty "internal".
    m_dictionaryRepCache = internal.isEmpty() ? QVariantMap() : dictionary;
    m_changedSinceLastDictCache = false;
    return dictionary;
}

// Absent parts are no problem here. An empty dictionary passes, while dictionaryProblem refuses it
// for naming no entity.
QString DisplayStyle::formProblem(const QVariantMap &dictionary)
{
    const QVariant entityName = dictionary.value(EntityNameKey);
    if (entityName.isValid() && entityName != QVariant(DisplayStyleEntity))
        return QStringLiteral("a dictionary of a %1").arg(entityName.toString());
    for (const QString &key : {InternalKey, RelationshipsKey}) {
        const QVariant part = dictionary.value(key);
        if (part.isValid() && part.typeId() != QMetaType::QVariantMap)
            return QStringLiteral("its \"%1\" is no dictionary").arg(key);
    }
    return {};
}

QString DisplayStyle::dictionaryProblem(const QVariantMap &dictionary)
{
    // With the form checked first, the toMap calls below give an empty map only for a part that is
    // absent or empty, never for one of the wrong type.
    if (const QString problem = formProblem(dictionary); !problem.isEmpty())
        return problem;
    if (dictionary.value(EntityNameKey) != QVariant(DisplayStyleEntity))
        return QStringLiteral("it names no display style");
    const QVariant pictureForm = dictionary.value(RelationshipsKey).toMap().value(CalendarImageKey);
    if (pictureForm.isValid() && pictureForm.typeId() != QMetaType::QVariantMap)
        return QStringLiteral("its picture is no dictionary");
    const QString unfit = keys().firstUnfitKey(dictionary.value(InternalKey).toMap(), AttributeUse::Copied);
    if (!unfit.isEmpty())
        return QStringLiteral("its \"%1\" is of the wrong kind").arg(unfit);
    const QString unfitPicture = CalendarImage::keys().firstUnfitKey(pictureForm.toMap().value(InternalKey).toMap(),
                                                                    AttributeUse::Copied);
    if (!unfitPicture.isEmpty())
        return QStringLiteral("its picture's \"%1\" is of the wrong kind").arg(unfitPicture);
    return {};
}

bool DisplayStyle::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    // Checked before anything is touched, so a refused dictionary leaves the style as it was, its
    // inspection grid included.
    if (const QString problem = formProblem(dictionary); !problem.isEmpty()) {
        qCWarning(modelLog, "DisplayStyle::setFromDictionaryRepresentation: not a display style's dictionary (%s); "
                            "ignored",
                  qPrintable(problem));
        return false;
    }
    const QVariant internal = dictionary.value(InternalKey);
    const QVariant relationships = dictionary.value(RelationshipsKey);
    {
        // An inspection clone's reading is no edit of the document's.
        std::optional<UndoRegistrationPause> pause;
        // This must come before the inspection grid is cleared: afterwards isTemporaryStyle is
        // false and the pause would not be taken.
        if (isTemporaryStyle())
            pause.emplace(managedObjectContext());
        const QScopedValueRollback inSetFromDictRep(m_inSetFromDictRep, true);
        setTempInspectionGrid(nullptr, 0);
        takeDictionaryValues(internal.toMap(), AttributeUse::Copied);
        const QVariant picture = relationships.toMap().value(CalendarImageKey);
        // A dictionary without a picture leaves the present one in place. Otherwise the style's
        // own picture object is filled again, and a new one is inserted only when there is none.
        if (picture.typeId() == QMetaType::QVariantMap) {
            CalendarImage *own = calendarImage();
            if (!own) {
                own = managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity);
                setCalendarImage(own);
            }
            own->setFromDictionaryRepresentation(picture.toMap());
        }
    }
    // The flag has been reset at the end of the block, so this one redraw gets through for all the
    // values together.
    needsDisplay();
    return true;
}

bool DisplayStyle::registersOwnUndo() const
{
    // The dictionary flag also covers a former clone, which stops being temporary before its
    // values are read.
    return OVManagedObject::registersOwnUndo() && !m_inSetFromDictRep && !isTemporaryStyle();
}

bool DisplayStyle::validateValueForKey(QVariant &value, const QString &key)
{
    if (key == keys().fillAngle.name() && value.isValid()) {
        if (!isIntegerVariant(value) && !isRealVariant(value))
            return false;
        if (value.toDouble() >= 360.0)
            value = 0.0f;
    }
    return OVManagedObject::validateValueForKey(value, key);
}

void DisplayStyle::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    // Set for every key, links included, because a newly linked picture changes the dictionary as
    // well.
    m_changedSinceLastDictCache = true;
    const Attributes &attributes = keys();
    // Changes are matched by the name of the stored attribute, here "textFontData", not by that of
    // the decoded "textFont".
    if (key == attributes.textFont.stored().name())
        needsUIUpdate();
    const Owners owners = this->owners();
    if (owners.event) {
        // What the event list shows of the event's look.
        if (key == attributes.fillMode.name() || key == attributes.fillColor.stored().name()
            || key == attributes.fillEndColor.stored().name() || key == attributes.frameColor.stored().name())
            owners.event->displayStyleEventListNeedsRefresh();
    }
    // Stored values only: not the links to owners and pictures, nor the
    // decoded caches of the archived ones. Only masters and temporary styles
    // pass them on; an event's look, made by the thousand, has no one to tell.
    const bool passesValuesOn = isTemporaryStyle() || isAnyMasterDisplayStyle(owners);
    const AttributeDescription *stored = passesValuesOn && entity() ? entity()->attribute(key) : nullptr;
    if (stored && !stored->transient) {
        // Does nothing for a temporary style, which is no master and reports below instead. For a
        // master the value is read when the step closes, so the grid gets the latest.
        rippleWhenStepCloses([key](DisplayStyleGridServices &grid, DisplayStyle &master) {
            grid.rippleMasterDisplayStyle(&master, master.primitiveValueForKey(key), key);
        });
        // Taking a value away reaches no cell: they keep theirs.
        if (isTemporaryStyle() && primitiveValueForKey(key).isValid())
            reportToInspectionGrid(key);
    }
    // Runs for links too. The owners were looked up after the change, so a style that was just
    // linked asks its new owner to redraw.
    needsDisplay(owners);
}

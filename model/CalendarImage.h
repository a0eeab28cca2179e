#pragma once

#include "graphics/ImagePlacement.h"
#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/OVManagedObject.h"
#include "platform/notify/NotificationObserver.h"

#include <QImage>
#include <QRectF>
#include <QScopedValueRollback>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class Calendar;
class PictureSource;
class DisplayStyle;
class Event;
class Notification;

// A placed picture (entity "CalendarImage"): the name of one picture of the
// document's picture store and how it sits in a rectangle. It belongs to one
// owner only: a page element, a display style or a page layout. The picture
// data stays in the document; copies carry it in their dictionary form.
class CalendarImage : public OVManagedObject
{
public:
    // Placement modes, as graphics/ImagePlacement describes them.
    using ImageMode = ImagePlacement::Mode;
    using enum ImagePlacement::Mode;
    // Bits of the runtime flags.
    enum RuntimeFlag : quint32 {
        ReadingDictionaryFlag = 1,
        ApplyingNewNameFlag = 2,
    };

    // In the order the dictionary form is read: the name first.
    struct Attributes : AttributeTable
    {
        using enum AttributeUse;
        Attribute<CalendarImage, QString> name{this, "name", &CalendarImage::setName, nullptr, Copied};
        Attribute<CalendarImage, float> xOffset{this, "xOffset", &CalendarImage::setXOffset,
                                                "ChangeImagePlacementActionName", Copied | DefaultWhenNull};
        Attribute<CalendarImage, float> yOffset{this, "yOffset", &CalendarImage::setYOffset,
                                                "ChangeImagePlacementActionName", Copied | DefaultWhenNull};
        Attribute<CalendarImage, float> rotation{this, "rotation", &CalendarImage::setRotation,
                                                 "RotateSelectionActionName", Copied | DefaultWhenNull};
        Attribute<CalendarImage, float> scale{this, "scale", &CalendarImage::setScale, "ChangeImageScaleActionName",
                                              Copied | DefaultWhenNull};
        Attribute<CalendarImage, int> imageMode{this, "imageMode", &CalendarImage::setImageMode,
                                                "ChangeImagePlacementActionName", Copied};
        Attribute<CalendarImage, float> alpha{this, "alpha", &CalendarImage::setAlpha, "ChangeImageAlphaActionName",
                                              Copied | DefaultWhenNull};
    };
    static const Attributes &keys();

    CalendarImage();
    ~CalendarImage() override;

    static const QStringList &copyKeys();

    // Stored attributes, each setter one undo step of its own.
    QString name() const { return value(keys().name); }
    void setName(const QString &name) { setUndoably(keys().name, name); }
    // 0 when nothing is stored (and 0 is stored then).
    int imageMode() const;
    void setImageMode(int mode);
    float xOffset() const { return value(keys().xOffset); }
    void setXOffset(float offset) { setUndoably(keys().xOffset, offset); }
    float yOffset() const { return value(keys().yOffset); }
    void setYOffset(float offset) { setUndoably(keys().yOffset, offset); }
    float scale() const { return value(keys().scale); }
    void setScale(float scale) { setUndoably(keys().scale, scale); }
    float alpha() const { return value(keys().alpha); }
    void setAlpha(float alpha) { setUndoably(keys().alpha, alpha); }
    float rotation() const { return value(keys().rotation); }
    void setRotation(float rotation) { setUndoably(keys().rotation, rotation); }

    // The owner; setting one clears the other two.
    ManagedObject *displayItem() const;
    void setDisplayItem(ManagedObject *item);
    DisplayStyle *dayDisplayStyle() const;
    void setDayDisplayStyle(DisplayStyle *style);
    ManagedObject *calendarLayout() const;
    void setCalendarLayout(ManagedObject *layout);
    // The event whose display style owns the picture, if any.
    Event *event() const;

    // The document's root calendar; null for a picture of a scratch copy.
    Calendar *calendar() const;
    // Every pixel of the named picture from the document, null when the
    // name is unknown or the picture cannot be read.
    QImage image() const;
    // The named picture as drawings take it, its pixels decoded at the size
    // drawn; null when the name is unknown or its file holds no picture.
    std::shared_ptr<const PictureSource> picture() const;
    // Why the named picture is not drawn, as far as it was tried; empty when
    // it is drawn, or was never tried.
    QString pictureProblem() const;
    // Stores nothing: tells observers to read the picture again.
    void setImage(const QImage &image);
    void setImageWithPath(const QString &path);
    void setPastedImage(const QImage &image);
    void invalidateImage();
    QSizeF nativeImageSize() const;

    static std::optional<QString> runOpenFilePanelForImages();
    bool runOpenFilePanel();

    bool scaleEnabled() const { return imageMode() == FreeMode; }
    void setScaleEnabled(bool);
    bool canMoveByDragging() const { return imageMode() == FreeMode; }

    // Where the picture goes in `rect` by its placement; the zero rectangle
    // without a picture.
    QRectF imageRectInRect(const QRectF &rect) const;
    // As stored; an event's picture stored before it was ever fitted to the
    // event's box (scale 0, as its name came before its box) is placed as
    // fitting it would place it.
    ImagePlacement placement() const;

    // The bitmap of the last on-screen drawing, kept by the code that draws
    // pictures.
    const QImage &cacheImage() const { return m_cacheImage; }
    void setCacheImage(const QImage &image) { m_cacheImage = image; }
    void clearCache() { m_cacheImage = QImage(); }
    QRectF lastDrawRect() const { return m_lastDrawRect; }
    void setLastDrawRect(const QRectF &rect) { m_lastDrawRect = rect; }
    quint32 runtimeFlags() const { return m_runtimeFlags; }
    // While the cache is made or the picture drawn at full resolution, a
    // change of the scale the drawing used asks for no redraw.
    [[nodiscard]] QScopedValueRollback<bool> makingCache()
    {
        return QScopedValueRollback<bool>(m_inMakeCacheInRect, true);
    }
    [[nodiscard]] QScopedValueRollback<bool> drawingHighRez()
    {
        return QScopedValueRollback<bool>(m_inDrawHighRezInRect, true);
    }
    // While set, every picture is drawn at its full resolution rather than
    // through its cache (PDF and PostScript output).
    static bool forceHighRezDrawing() { return s_forceHighRezDrawing; }
    [[nodiscard]] static QScopedValueRollback<bool> forcingHighRezDrawing()
    {
        return QScopedValueRollback<bool>(s_forceHighRezDrawing, true);
    }

    // Drops the cache and asks the owner to redraw.
    void needsDisplay();
    // Fits the scale (or an event's picture box) to a new picture.
    void recalcScaleOnNameChange();
    void updateForEventDrawing();

    // {"entityName", "internal": the copy keys' values, "imageData2": the
    // picture}; registers the picture for the copy in progress.
    QVariantMap dictionaryRepresentation();
    // Reads a pasted or template form without undo steps. Its name comes from
    // outside and is reduced to one safe file-name component.
    void setFromDictionaryRepresentation(const QVariantMap &dictionary);

    QVariant valueForKey(const QString &key) const override;
    // Not while reading a dictionary or taking a new picture's name.
    bool registersOwnUndo() const override;
    using ManagedObject::didChangeValueForKey;
    void didChangeValueForKey(const QString &key) override;
    void awakeFromInsert() override;
    void awakeFromFetch() override;

private:
    void standardAwake();
    void documentImagesInvalidatedNotification(const Notification &notification);
    void clearOtherOwners(const QString &ownerKey);
    bool belongsToScratchInspection() const;

    QImage m_cacheImage;
    QRectF m_lastDrawRect;
    bool m_inMakeCacheInRect = false;
    bool m_inDrawHighRezInRect = false;
    quint32 m_runtimeFlags = 0;
    bool m_changedSinceLastDictCache = true;
    QVariantMap m_dictRepCache;
    NotificationObserver m_invalidationObserver;

    static bool s_forceHighRezDrawing;
};

#pragma once

#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidgetAction>

// One item of a KWToolbar: a button the toolbar makes for it, or the item's
// own view. The label is the action's text; the item sends `actionName` to
// its target, or, without one, to the toolbar's action target.
class KWToolbarItem : public QWidgetAction
{
    Q_OBJECT

public:
    explicit KWToolbarItem(const QString &itemIdentifier, QObject *parent = nullptr);

    QString itemIdentifier() const { return m_itemIdentifier; }

    QString label() const { return text(); }
    void setLabel(const QString &label);
    QString paletteLabel() const { return m_paletteLabel; }
    void setPaletteLabel(const QString &paletteLabel) { m_paletteLabel = paletteLabel; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Points; an invalid size sets no bound. They bound the item's view.
    QSizeF minSize() const { return m_minSize; }
    void setMinSize(const QSizeF &size);
    QSizeF maxSize() const { return m_maxSize; }
    void setMaxSize(const QSizeF &size);

    bool autovalidates() const { return m_autovalidates; }
    void setAutovalidates(bool autovalidates) { m_autovalidates = autovalidates; }
    int visibilityPriority() const { return m_visibilityPriority; }
    void setVisibilityPriority(int priority) { m_visibilityPriority = priority; }

    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    // A selector name ("moveSelectionToFront:"); empty sends nothing.
    QString actionName() const { return m_actionName; }
    void setActionName(const QString &actionName) { m_actionName = actionName; }
    QObject *target() const { return m_target; }
    void setTarget(QObject *target) { m_target = target; }

    // The item's own control in place of the toolbar's button; the item keeps
    // it. Null for a plain item.
    QWidget *view() const { return defaultWidget(); }
    void setView(QWidget *view);

private:
    void applySizeBounds();

    const QString m_itemIdentifier;
    QString m_paletteLabel;
    int m_tag = 0;
    QSizeF m_minSize;
    QSizeF m_maxSize;
    bool m_autovalidates = true;
    int m_visibilityPriority = 0;
    QImage m_image;
    QString m_actionName;
    QPointer<QObject> m_target;
};

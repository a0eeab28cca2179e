#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QRectF>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class BoundValue;

// The springs-and-struts control of the Size tab: how the selected elements
// follow a change of the page size (their "autoresizeFlags"). A rounded
// rectangle stands for the element; six springs for its four margins, its
// width and its height, coiled where that part stretches. A click on a
// spring toggles its bit, keeping at least one bit on each axis, and writes
// the mask to every selected element as one step; a click on no spring
// writes nothing.
//
// Elements that disagree show the control off, without springs; a locked
// element shows faded springs and takes no clicks unless it follows the page
// although locked ("autoresizeLockOverride").
class ElementAutoSizeView : public QWidget
{
    Q_OBJECT
public:
    // A spring: its bit, and the bit set when toggling leaves its axis bare.
    struct Spring
    {
        int bit;
        int fallbackBit;
        bool horizontal;
    };
    // In the order clicks are tested: left, right, top, bottom margin,
    // width, height.
    static const std::array<Spring, 6> &springs();

    // The click areas of the six springs (in springs() order) and the
    // element's rectangle, for a control of `bounds`.
    struct Geometry
    {
        QRectF element;
        std::array<QRectF, 6> springAreas;
    };
    static Geometry geometry(const QRectF &bounds);
    // The mask after a click at `point`; nothing when it hits no spring.
    static std::optional<int> maskAfterClick(int mask, const QRectF &bounds, const QPointF &point);

    ElementAutoSizeView(std::unique_ptr<BoundValue> flags, std::unique_ptr<BoundValue> locked,
                        std::unique_ptr<BoundValue> lockOverride, QWidget *parent = nullptr);
    ~ElementAutoSizeView() override;

    int autoresizeFlags() const { return m_mask; }
    // One kind of value is selected: the springs show.
    bool showsSprings() const { return m_showsSprings; }
    // The springs take clicks.
    bool isActive() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showBoundValues();

    std::unique_ptr<BoundValue> m_flags;
    std::unique_ptr<BoundValue> m_locked;
    std::unique_ptr<BoundValue> m_lockOverride;
    BindingObservation m_flagsWatch;
    BindingObservation m_lockedWatch;
    BindingObservation m_overrideWatch;
    int m_mask = 0;
    bool m_showsSprings = false;
    bool m_isLocked = false;
    bool m_overridesLock = false;
};

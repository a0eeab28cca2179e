/*
 * A checkable tool button that shows either its icon or its title, set directly or by following a
 * bound value.
 */
#include "panels/PanelHeaderButton.h"

#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"

PanelHeaderButton::PanelHeaderButton(const QIcon &icon, const QString &title, QWidget *parent)
    : QToolButton(parent)
{
    setIcon(icon);
    setText(title);
    setToolTip(title);
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setShowTitle(false);
}

// Defined here, where BoundValue is complete, because the unique_ptr member needs the full type to
// delete it.
PanelHeaderButton::~PanelHeaderButton() = default;

void PanelHeaderButton::setShowTitle(bool showTitle)
{
    setToolButtonStyle(showTitle ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

void PanelHeaderButton::bindShowTitle(std::unique_ptr<BoundValue> value)
{
    // The old watch ends before the value it observes is replaced and destroyed.
    m_watch.reset();
    m_showTitle = std::move(value);
    if (!m_showTitle)
        return;
    m_watch = m_showTitle->observe([this] { showBoundTitle(); });
    // Shows the value held now, without waiting for its first change.
    showBoundTitle();
}

void PanelHeaderButton::showBoundTitle()
{
    const QVariant value = m_showTitle->value();
    if (value.isValid() && !isBindingMarker(value) && value.canConvert<bool>())
        setShowTitle(value.toBool());
}

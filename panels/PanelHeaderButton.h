#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QToolButton>

#include <memory>

class BoundValue;

// A pane's button at the top of a panel, showing the pane's icon or, while
// "showInspectorTitles" is on, its title. Checked for the pane shown.
class PanelHeaderButton : public QToolButton
{
    Q_OBJECT
public:
    PanelHeaderButton(const QIcon &icon, const QString &title, QWidget *parent = nullptr);
    ~PanelHeaderButton() override;

    bool showTitle() const { return toolButtonStyle() == Qt::ToolButtonTextOnly; }
    void setShowTitle(bool showTitle);

    // Follows `value`; a value that is no boolean (a marker, nothing) leaves
    // the display as it is.
    void bindShowTitle(std::unique_ptr<BoundValue> value);

private:
    void showBoundTitle();

    std::unique_ptr<BoundValue> m_showTitle;
    BindingObservation m_watch;
};

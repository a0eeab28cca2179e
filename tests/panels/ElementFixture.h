#pragma once

#include "PanelFixture.h"

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

// Two elements selected, a panel showing a tab of the element pane.
class ElementPaneTest : public PanelTest
{
protected:
    explicit ElementPaneTest(int tab)
    {
        first = newElement();
        second = newElement();
        settle();
        document.setSelectedDisplayItems({first, second});
        panel = registry->makeNewPanelAndShow(true);
        panel->goToPaneTab(ElementInspectorPane, tab);
        EventLoopTurn::finish();
    }

    // Brings changes to the controls, as the next turn of the loop would.
    static void turn() { EventLoopTurn::finish(); }

    // A mouse event with the left button held, which QTest's moves lack.
    static void send(QWidget *widget, QEvent::Type type, const QPoint &at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    DisplayItem *first = nullptr;
    DisplayItem *second = nullptr;
    Panel *panel = nullptr;
};

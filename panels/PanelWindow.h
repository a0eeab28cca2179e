#pragma once

#include <QWidget>

// The window of one panel: a floating tool window, not a dock, so several
// can be open at once, each standing where the user put it, beside whichever
// document window is active. It is shown without taking the keyboard focus
// from the document, and never stays on top of other programs.
//
// A click anywhere in it outside the field being edited commits that field
// first, and tells the owner (mousePressed) so the document's window can end
// its own in-place editing before the panel acts. Escape that no field takes
// tells the owner the keyboard is to go back to the document
// (keyboardReturnAsked).
class PanelWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PanelWindow(QWidget *parent = nullptr);
    ~PanelWindow() override;

    // Shows the window in front of the other windows, without activating it.
    void orderFront();

Q_SIGNALS:
    // Escape was pressed and no field took it.
    void keyboardReturnAsked();
    // A mouse button is going down inside the window.
    void mousePressed();
    // The window became the active one (a click in a field that takes keys).
    void activated();
    // The user closed the window.
    void closing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

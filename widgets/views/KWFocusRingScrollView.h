#pragma once

#include <QScrollArea>

// A scroll area that shows the keyboard focus of its document view (its
// widget) as a ring round the whole scroll area, the way a text field shows
// its own, rather than inside the scrolled content.
//
// A widget cannot draw outside itself, so the ring lies on the scroll
// area's frame, in the highlight colour and as wide as the frame: a scroll
// area without a frame shows no ring. The ring follows the focus as it
// comes and goes (and with the window's activation); moving or resizing
// repaints it with the rest of the frame.
class KWFocusRingScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit KWFocusRingScrollView(QWidget *parent = nullptr);

    bool showsFocusRing() const;

protected:
    bool event(QEvent *event) override;

private:
    void focusChanged(QWidget *old, QWidget *now);
    void drawFocusRing();
};

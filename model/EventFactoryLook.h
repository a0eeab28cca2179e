#pragma once

#include <QByteArray>
#include <QColor>

class DisplayStyle;

// The look a new event gets from the "NewEventsColor" setting: a gradient from
// a paler, brighter tint of the colour to a slightly deeper one, in a rounded
// outline framed in the colour itself. All-day and timed events look alike.
struct EventFactoryLook
{
    QColor fillColor;
    QColor fillEndColor;
    QColor frameColor;
    // Their archived forms, made once and shared by every new event's style.
    QByteArray fillColorData;
    QByteArray fillEndColorData;
    QByteArray frameColorData;

    static EventFactoryLook fromColor(const QColor &color);
    static EventFactoryLook fromSettings();

    // Gradient fill, rounded rectangle, one-point frame, set where the style
    // differs. The caller decides what the style's changes register for undo.
    void applyTo(DisplayStyle &style) const;
    // The style of an event being made starts with the look, before anything
    // can watch it: the values are stored without notices or undo steps of
    // their own (undoing the event's making takes the style away whole).
    void startNewStyle(DisplayStyle &style) const;

private:
    // The values of the look, stored one by one in a style that holds none.
    void storeLook(DisplayStyle &style) const;
};

#pragma once

#include "model/Event.h"

// The event a user makes: the master and first occurrence of its series. It
// owns its display style and is live (registers its own undo steps) once set
// up or loaded.
class CalendarEvent : public Event
{
public:
    int type() const override { return CalendarEventType; }

    DisplayStyle *displayStyle() const override;
    void setDisplayStyle(DisplayStyle *style) override;

    void minimalSetupAfterInsert() override;
    void setupAfterInsert() override;
    void awakeFromFetch() override;

    // Adds "entityName" so that a pasted copy is made as a stored event.
    QVariantMap dictionaryRepresentation() const override;

private:
    void insertMissingDisplayStyle();
};

#pragma once

#include "model/Event.h"

// An occurrence of a series edited on its own; it keeps its own look.
class DetachedEvent : public Event
{
public:
    int type() const override { return DetachedEventType; }

    DisplayStyle *displayStyle() const override;
    void setDisplayStyle(DisplayStyle *style) override;

    // Adds "entityName" so that a pasted copy is made as a detached occurrence.
    QVariantMap dictionaryRepresentation() const override;
};

#pragma once

#include "model/Event.h"

class CalendarEvent;

// An occurrence of a series edited on its own, or an exception that came in
// with an imported series. Its day stays an exception date of the master's
// rule, so it survives every regeneration of the series; it has its own look
// and no rule, and its setters ask nothing.
class DetachedEvent : public Event
{
public:
    int type() const override { return DetachedEventType; }

    DisplayStyle *displayStyle() const override;
    void setDisplayStyle(DisplayStyle *style) override;
    CalendarEvent *parentEvent() const;
    void setParentEvent(CalendarEvent *master);

    void setupAfterInsertSpanning(const EventSpan &span) override;

    // The same look as a new stored event, the style's steps recorded unnamed.
    void setFactoryAppearance() override;
    void setFactoryAllDayEventAppearance();
    void setFactoryTimedEventAppearance();

    QVariantMap defaultAppearanceDictionary() const override;
    // "entityName" "DetachedEvent" and the display style; no rule, no master.
    QVariantMap dictionaryRepresentation() const override;
    QVariantMap dictionaryRepOfRelationships() const override;
    // Reads the values, then the style and picture; live afterwards.
    bool setFromDictionaryRepresentation(const QVariantMap &dictionary) override;
    void setRelationshipsFromDictionaryRep(const QVariantMap &relationships) override;

private:
    void applyFactoryStyle();
};

#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

class CalendarLayout;
class DisplayItem;

// What a layout's dictionary is for: a template leaves out the grids'
// per-day looks, so it carries only their master styles.
enum class LayoutDictionaryPurpose {
    General,
    Template,
};

// The property-list form of a page layout, for templates:
//   "entityName"        "CalendarLayout";
//   "creatorVersion"    the version of the program that wrote it;
//   "internal"          the layout's copied values (colours and the page
//                       set-up as their archives, as every form here keeps them);
//   "eventAppearances"  {"timedEventAppearanceData", "allDayEventAppearanceData"}:
//                       the document's default event looks, each when it has one;
//   "relationships"     {"displayItems": the current page's elements that
//                       have a dictionary form (no event box), bottom
//                       first, each its own form with "entityName" and
//                       "lockedState"; "backgroundImage": the background
//                       picture's form, when it has a picture}.
//
// Reading and applying check the whole dictionary first
// (LayoutDictionaryCheck): a damaged one changes nothing and answers what is
// wrong. Each is one named undo step.
class LayoutDictionaryForm
{
public:
    static QVariantMap dictionary(const CalendarLayout &layout, LayoutDictionaryPurpose purpose);
    // Sets the layout's values by key (through their setters, so its
    // elements follow its size), then adds the elements: a per-page note as
    // one copy on each page, anything else once, shown on every page; then
    // the background picture. The event looks are left to the caller.
    // Answers the problem; empty when it was taken.
    static QString read(CalendarLayout &layout, const QVariantMap &dictionary);
    // The current page's elements give way to the dictionary's: a per-page
    // note on this page only, anything else on every page. Refused for a
    // dictionary made for another paper. Answers the problem; empty when it
    // was applied.
    static QString applyToCurrentPage(CalendarLayout &layout, const QVariantMap &dictionary);

private:
    // None for an element without a dictionary form.
    static std::optional<QVariantMap> elementDictionary(const DisplayItem &item, LayoutDictionaryPurpose purpose);
    static QString paperProblem(const CalendarLayout &layout, const QVariantMap &dictionary);
};

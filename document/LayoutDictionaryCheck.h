#pragma once

#include <QString>
#include <QVariantMap>

class ManagedObjectContext;

// Whether a layout dictionary (see LayoutDictionaryForm) may be taken. It
// comes from outside (template files), so it is checked whole before
// anything changes: every key against the keys the form has, every value
// against its kind, the page's size, margins, interval and stride against
// what a page can be, the elements against the page-element entities of the
// model (never an event box) and their keys against their class's, and the
// count of elements and the length of texts against generous bounds. What
// an element kind keeps deeper in its "relationships" (a grid's styles and
// day layouts) is checked by that kind's own reader as it reads.
class LayoutDictionaryCheck
{
public:
    // The most elements a layout dictionary may carry.
    static constexpr int MaxElements = 2000;
    // The largest page side, in points (200 inches).
    static constexpr double MaxPageExtent = 14400;
    static constexpr int MaxTitleLength = 1000;

    // Empty when the dictionary may be taken, else what is wrong with it.
    static QString problem(const QVariantMap &dictionary, const ManagedObjectContext &context);
    // The same for one element's form on its own (a pasted one).
    static QString elementProblem(const QVariant &element, const ManagedObjectContext &context);

private:
    static QString internalProblem(const QVariantMap &internal);
    static QString relationshipsProblem(const QVariantMap &relationships, const ManagedObjectContext &context);
};

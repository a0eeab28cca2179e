#pragma once

#include <QtGlobal>

// What one import may cost, in one unit, and what each kind of its work
// costs in that unit. Every bound of an import is read from here, and so is
// what the user is told of an import cut short.
//
// The unit is the making of one occurrence of a kept series, made in a
// block with its siblings: some 3 us of work and 0.4 KB held. An event of
// its own (a single event, a series' own, a changed occurrence, a copy of a
// series the model cannot hold) holds its own dates, title and look: 2.7 KB
// and 35 to 65 us, priced by its memory, the harder bound of the two. A
// step of a rule walked by libical's iterator (a period of its frequency,
// or an instant it gives) takes 4 to 8 us; a day of an old document's
// repeat walked, a twentieth of a unit.
//
// An import's work of each kind has a share of the whole of its own, so
// that a file that spends one (thousands of series every second) still
// brings in its other events; together they come to some 8 s of work.
class ImportCost
{
public:
    using Units = qint64;

    static constexpr Units Occurrence = 1;
    static constexpr Units Event = 5;
    static constexpr Units RuleStep = 2;
    // Steps cheaper than a unit, by how many make one.
    static constexpr qint64 WalkedDaysPerUnit = 20;

    // What the import adds: a hundred thousand single events, or ten
    // thousand events of a busy working calendar with their repeats over two
    // years (some 290,000 occurrences); some 300 MB and 3 s.
    static constexpr Units Adding = 500000;
    // The walks of rules whose occurrences become copies: some 4 s.
    static constexpr Units RuleWalks = 2000000;
    // The walks through the days of old documents' repeats: under a
    // second.
    static constexpr Units OldRepeatWalks = 500000;

    // The bounds in the terms each part counts in.
    // Copies are events: as many as the import may add.
    static constexpr qint64 MostCopies = Adding / Event;
    // One series takes at most a twentieth of them, and a tenth of the walks.
    static constexpr qint64 MostCopiesOfASeries = MostCopies / 20;
    static constexpr qint64 MostRuleSteps = RuleWalks / RuleStep;
    static constexpr qint64 MostRuleStepsOfASeries = MostRuleSteps / 10;
    static constexpr qint64 MostWalkedDays = OldRepeatWalks * WalkedDaysPerUnit;
};

#pragma once

#include <QString>

// Compares program versions as people write them: "5.0.4", "5.1", "5.0d1".
//
// - Dotted whole numbers are compared one by one; a missing one counts as 0,
//   so "5.1" equals "5.1.0".
// - A stage letter after the numbers marks a build before the release of
//   those numbers: d (development) before a (alpha) before b (beta) before
//   fc or rc (candidates) before the release itself; the number after the
//   letter orders builds of one stage. "5.0d1" < "5.0b2" < "5.0" < "5.0.1".
// - Letters are taken without regard to case; anything else after the
//   numbers and stage is ignored.
// - An empty or null `other` counts as older than anything (the answer is 1).
// Answers -1 when `version` is older than `other`, 0 when equal, 1 when newer.
int compareToVersionString(const QString &version, const QString &other);

// Whether `version` is newer than `other`, or equal to it when `orEqual`.
enum class VersionOrEqual {
    No,
    Yes,
};
bool isGreaterThanVerString(const QString &version, const QString &other, VersionOrEqual orEqual);

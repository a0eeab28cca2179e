#pragma once

#include "exchange/import/ImportCost.h"

#include <QtGlobal>

// Bounds on what the readers of old files take from a file. They lie far past
// anything the old program wrote; past them a file is damaged or hostile, and
// reading on would only use up time and memory.

// Larger files are refused unread.
inline constexpr qint64 MaximumLegacyFileSize = qint64(256) << 20;
// Hunks of a document, resources of a resource file; the rest are skipped
// (a document's are counted, so the events among them can be told).
inline constexpr int MaximumLegacyHunks = 100000;
// Levels of the hunk index tree; deeper nodes are skipped.
inline constexpr int MaximumHunkTreeDepth = 32;
// Nodes of one tree visited.
inline constexpr int MaximumHunkTreeNodes = MaximumLegacyHunks;
// Entries read from the nodes of one tree, so that many nodes sharing their
// entries cannot make the walk long.
inline constexpr int MaximumHunkTreeEntries = 1000000;
// Steps walked for the repeat dates of one document, over all its events
// and their generators (a day of a walk through the days, or one stride of
// a generator's interval): the import's share for them, under a second of
// work, and a thousand events walked day by day through twenty-five years.
inline constexpr qint64 MaximumWalkedSteps = ImportCost::MostWalkedDays;

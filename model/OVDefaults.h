#pragma once

#include "model/ModelConstants.h"

#include <QString>
#include <QVariantList>

class UserSettings;

// Registers a default for every user setting, so every reader finds a value
// even on the first launch, and carries old settings over to their new keys.
// Called once at launch, before any document opens.
void SetupOVDefaults();
// The same on other settings, with the appearance defaults read from
// `appearancesPath` (a missing or unreadable file is skipped).
void SetupOVDefaults(UserSettings &settings, const QString &appearancesPath = DefaultAppearancesResource);

// The month names (January first) and week-day names (Sunday first) of the
// default locale, each as a dictionary {"name": name}: what new calendars are
// named with until the user edits the lists.
QVariantList InitDefaultMonthNames();
QVariantList InitDefaultWeekDayNames();

// Replaces the user's edited name lists with the locale's.
void RestoreDefaultIntervalNames();
void RestoreDefaultIntervalNames(UserSettings &settings);

#pragma once

#include <QString>

class Calendar;

// A picture file the user gives (chosen in a panel, dropped on a page),
// taken into the calendar's document. One that cannot be taken (no picture,
// a damaged one that does not decode, a file that cannot be read) is
// refused in an alert that names the file and tells why, so that nothing
// changing is never the only answer. Answers the picture's name, or null.
QString takeUsersPictureFile(Calendar &calendar, const QString &path);
// The alert's texts for the file at `path` and the reason it was refused.
QString refusedPictureMessage(const QString &path);
QString refusedPictureReason(const QString &refusal);

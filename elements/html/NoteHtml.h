#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

class Note;

// A note on a published page: its block with its text, the user's text
// escaped and its lines kept; a picture element's picture written beside the
// page and shown above the caption.
class NoteHtml
{
public:
    // `picture`: what the note's picture looks like in the note, null for a
    // note without a picture. A picture that cannot be written is left out
    // of the fragment and listed under the options' "failedFiles".
    static QString fragment(const Note &note, const QImage &picture, QVariantMap &options);
};

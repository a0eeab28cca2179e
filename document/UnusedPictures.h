#pragma once

#include <QSet>
#include <QString>

class ManagedObjectContext;
class PictureIndex;

// Pictures that no picture object of the store shows any more (their
// elements were deleted and the deletion kept) go when the package is
// saved, from the package being written; opening and closing write nothing.
// Only those nothing showed when the document was opened, and nothing has
// asked for since, go: no undo can bring them back. A picture that stopped
// being shown in this session stays until a save of a later one, since
// undo may bring its element back.
class UnusedPictures
{
public:
    // At open: the pictures nothing names become the index's unclaimed ones.
    static void noteUnclaimed(const ManagedObjectContext &context, PictureIndex &pictures);
    // What a save lets go of: unclaimed pictures nothing names now whose
    // files hold pictures (anything else in the folder is not ours to delete).
    static QSet<QString> removable(const ManagedObjectContext &context, const PictureIndex &pictures);
    // A save in place, once the store is written: those go from the index
    // and from the package.
    static void cleanupUnusedImages(const ManagedObjectContext &context, PictureIndex &pictures);

private:
    // Unclaimed pictures nothing names now.
    static QSet<QString> unnamed(const ManagedObjectContext &context, const PictureIndex &pictures);
};

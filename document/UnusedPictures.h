#pragma once

class ManagedObjectContext;
class PictureIndex;

// Pictures that no picture object of the store shows any more (their
// elements were deleted and the deletion kept) are dropped from the index,
// and their files from the package: at open, and when an unedited document
// closes. An edited document keeps them, since undo may bring their
// elements back.
class UnusedPictures
{
public:
    static void cleanupUnusedImages(ManagedObjectContext &context, PictureIndex &pictures);
};

/*
 * Bounds a title's length in place.
 */
#include "exchange/import/ImportedTitle.h"

namespace ImportedTitle {

bool cut(QString &title)
{
    if (title.size() <= Longest)
        return false;
    qsizetype length = Longest;
    // The cut would part a surrogate pair here, so 9999 units are kept.
    if (title.at(length - 1).isHighSurrogate())
        --length;
    title.truncate(length);
    return true;
}

} // namespace ImportedTitle

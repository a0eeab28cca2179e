/*
 * Reads one dated instance in record order, giving none if the bytes ran out; the status is kept
 * without a check against Status.
 */
#include "exchange/legacy/readers/OV4Instance.h"

#include "exchange/legacy/readers/BigEndianCursor.h"
#include "exchange/legacy/readers/HunkEncoding.h"

std::optional<OV4Instance> OV4Instance::read(BigEndianCursor &cursor)
{
    OV4Instance instance;
    instance.theDate = readActualDate(cursor);
    instance.fStatus = cursor.uint8();
    instance.uwIteratorIndex = cursor.uint16();
    instance.wBlockIndex = cursor.uint16();
    if (!cursor.ok())
        return std::nullopt;
    return instance;
}

#pragma once

#include "platform/values/CalendarDate.h"

#include <optional>

class BigEndianCursor;

// One dated instance of an old event record (13 bytes).
struct OV4Instance
{
    static constexpr qsizetype RecordSize = 13;
    enum Status {
        Normal = 0,
        Iterated = 1,
        Deleted = 2,
        DeletedToo = 3,
    };

    int fStatus = Normal;
    quint16 uwIteratorIndex = 0;
    quint16 wBlockIndex = 0;
    // Null when the record holds none.
    CalendarDate theDate;

    // None when the bytes run out.
    static std::optional<OV4Instance> read(BigEndianCursor &cursor);
};

#include "platform/values/SharedDateTexts.h"

#include "platform/values/CalendarDate.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// An open-addressed table of minutes and their texts: an entry holds both,
// so that finding a text costs one look into the table. Texts nobody else
// holds any more are let go whenever the table fills to half, and the table
// is sized again for what is left.
class Pool
{
public:
    QString textOf(const CalendarDate &date)
    {
        const qint64 minute = qint64(date.dayNumber()) * 1440 + date.secondOfDay() / 60;
        Entry *entry = find(minute);
        if (entry->minute == minute)
            return entry->text;
        if (2 * (m_used + 1) > m_entries.size()) {
            rebuild();
            entry = find(minute);
        }
        entry->minute = minute;
        entry->text = date.descriptionNoTimeZone();
        ++m_used;
        return entry->text;
    }

private:
    static constexpr qint64 none = std::numeric_limits<qint64>::min();
    static constexpr size_t fewestEntries = 4096;

    struct Entry
    {
        qint64 minute = none;
        QString text;
    };

    // The entry of `minute`, else the free entry where it belongs.
    Entry *find(qint64 minute)
    {
        const size_t mask = m_entries.size() - 1;
        size_t at = size_t((std::uint64_t(minute) * 0x9E3779B97F4A7C15ull) >> m_shift);
        while (m_entries[at].minute != minute && m_entries[at].minute != none)
            at = (at + 1) & mask;
        return &m_entries[at];
    }

    void rebuild()
    {
        std::vector<Entry> kept;
        for (Entry &entry : m_entries)
            if (entry.minute != none && !entry.text.isDetached())
                kept.push_back(std::move(entry));
        const size_t size = std::bit_ceil(std::max(fewestEntries, 4 * (kept.size() + 1)));
        m_entries = std::vector<Entry>(size);
        m_shift = 64 - std::countr_zero(size);
        m_used = kept.size();
        for (Entry &entry : kept)
            *find(entry.minute) = std::move(entry);
    }

    std::vector<Entry> m_entries = std::vector<Entry>(fewestEntries);
    int m_shift = 64 - std::countr_zero(fewestEntries);
    size_t m_used = 0;
};

} // namespace

QString SharedDateTexts::of(const CalendarDate &date)
{
    if (date.isNull())
        return date.descriptionNoTimeZone();
    // Per thread: QString's count of holders is shared safely, the pool is not.
    thread_local Pool pool;
    return pool.textOf(date);
}

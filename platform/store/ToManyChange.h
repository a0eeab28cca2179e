#pragma once

#include <QHash>

#include <memory>
#include <vector>

class ManagedObject;

// The net change of one to-many relationship since the last time pending
// changes were processed: which members came in and which went out. It grows
// with what changed, never with the size of the relationship, so the first
// change of a relationship of 20,000 members costs what it costs with ten.
class ToManyChange
{
public:
    void noteInsertion(ManagedObject *member);
    void noteRemoval(ManagedObject *member);

    // In the order each was first touched; members that went and came back
    // (or came and went) are in neither.
    std::vector<ManagedObject *> added() const;
    std::vector<ManagedObject *> removed() const;

private:
    struct Entry
    {
        // Kept alive: undo brings removed members back.
        std::shared_ptr<ManagedObject> member;
        bool wasMember;
        bool isMember;
    };
    Entry &entryFor(ManagedObject *member, bool wasMember);

    std::vector<Entry> m_entries;
    // Built once a change is too large to search through.
    std::unique_ptr<QHash<const ManagedObject *, size_t>> m_index;
};

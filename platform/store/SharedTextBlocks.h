#pragma once

#include <QByteArray>
#include <QString>

#include <type_traits>

// Texts (QString) or data (QByteArray) made one after another, a store
// file's titles or styled titles, a hundred thousand of each in a year,
// written side by side into blocks they share instead of each into an
// allocation of its own. Each is an ordinary text to its readers: the block
// is shared like any implicitly shared text, copied from on a change while
// others hold it, and freed once the last text in it and the maker have let
// go, so a text kept long after the others keeps its block.
template<class Text>
class SharedTextBlocks
{
public:
    using Unit = std::conditional_t<std::is_same_v<Text, QString>, char16_t, char>;

    // A text of at most `most` units, as many as `write` answers it wrote
    // at the place it is given.
    template<class Write>
    Text make(qsizetype most, Write write)
    {
        Unit *at = room(most);
        if (!at) {
            Text alone(most, Qt::Uninitialized);
            alone.truncate(write(reinterpret_cast<Unit *>(alone.data())));
            return alone;
        }
        return Text(take(at, write(at)));
    }

private:
    // Where a text of up to `most` units goes; null for one too long to
    // share a block.
    Unit *room(qsizetype most);
    // The text of `length` units written at `at`, which room() gave.
    QArrayDataPointer<Unit> take(Unit *at, qsizetype length);

    QArrayDataPointer<Unit> m_block;
    qsizetype m_used = 0;
};

extern template class SharedTextBlocks<QString>;
extern template class SharedTextBlocks<QByteArray>;

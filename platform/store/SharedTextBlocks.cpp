#include "platform/store/SharedTextBlocks.h"

namespace {

// Bytes a block holds; a text over an eighth of that has its own. Small
// blocks, as a text kept on after the rest are gone (in a cache of drawn
// titles) keeps its whole block.
constexpr qsizetype TextBlockBytes = 8192;

} // namespace

template<class Text>
typename SharedTextBlocks<Text>::Unit *SharedTextBlocks<Text>::room(qsizetype most)
{
    constexpr qsizetype units = TextBlockBytes / qsizetype(sizeof(Unit));
    // Each text ends with a null, as texts of their own do.
    if (most + 1 > units / 8)
        return nullptr;
    if (!m_block.d || m_used + most + 1 > units) {
        m_block = QArrayDataPointer<Unit>(QTypedArrayData<Unit>::allocate(units));
        m_used = 0;
    }
    return m_block.data() + m_used;
}

template<class Text>
QArrayDataPointer<typename SharedTextBlocks<Text>::Unit> SharedTextBlocks<Text>::take(Unit *at, qsizetype length)
{
    at[length] = Unit(0);
    m_used = at - m_block.data() + length + 1;
    m_block.d->ref();
    return QArrayDataPointer<Unit>(m_block.d, at, length);
}

template class SharedTextBlocks<QString>;
template class SharedTextBlocks<QByteArray>;

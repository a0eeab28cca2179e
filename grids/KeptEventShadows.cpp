#include "grids/KeptEventShadows.h"

#include <algorithm>

const ShadowLayer::Cast *KeptEventShadows::castFrom(const Source &source) const
{
    const auto kept = std::find_if(m_casts.begin(), m_casts.end(),
                                   [&source](const auto &each) { return each.first == source; });
    return kept == m_casts.end() ? nullptr : &kept->second;
}

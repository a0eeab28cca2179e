#pragma once

#include "graphics/ShadowLayer.h"

#include <QList>
#include <QPainterPath>

#include <utility>
#include <vector>

// The event shadows a grid cast last, with what they were cast from. A grid
// drawn again after a change that leaves its events where they were (of the
// selection, of a cell, of a title's words) casts the same shadows from the
// same silhouettes: they are cast again as they are, without painting a
// layer, while the silhouettes, the shadow and the output stay the same.
class KeptEventShadows
{
public:
    struct Source
    {
        ShadowLayer::Setting setting;
        QList<QPainterPath> silhouettes;

        bool operator==(const Source &other) const = default;
    };

    const ShadowLayer::Cast *castFrom(const Source &source) const;
    // What one drawing cast, in place of what the last one did.
    void keepOnly(std::vector<std::pair<Source, ShadowLayer::Cast>> casts) { m_casts = std::move(casts); }

private:
    std::vector<std::pair<Source, ShadowLayer::Cast>> m_casts;
};

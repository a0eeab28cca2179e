#pragma once

#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"

#include <QColor>
#include <QFont>
#include <QVariantMap>

#include <optional>

// The text look of an event title as an appearance carries it: the "textFont"
// dictionary with the archived font and colour and the alignment number, each
// taken from the first character of the title.
struct EventTitleLook
{
    // The size of the user's font in a title nobody styled.
    static constexpr qreal FactoryPointSize = 9;

    std::optional<QFont> font = {};
    std::optional<QColor> color = {};
    std::optional<TextAlignment> alignment = {};

    bool isEmpty() const { return !font && !color && !alignment; }
    bool operator==(const EventTitleLook &) const = default;

    // The user's font at the factory size, in black.
    static EventTitleLook factory();
    // `title` with what the look has laid over its whole length; the
    // alignment goes into a copy of the title's own paragraph style.
    AttributedString appliedTo(AttributedString title) const;
    // The style of the first character, or the default one.
    static ParagraphStyle paragraphStyleAtStart(const AttributedString &title);

    // The look of the first character; empty for an empty title.
    static EventTitleLook ofTitle(const AttributedString &title);
    // Entries that do not hold what their key names are left out.
    static EventTitleLook fromTextFontDictionary(const QVariantMap &textFont);
    QVariantMap textFontDictionary() const;
};

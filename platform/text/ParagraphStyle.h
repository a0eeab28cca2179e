#pragma once

#include <QMetaType>

// The alignment codes are the ones documents and settings store as numbers
// (left 0, right 1, centre 2, justified 3, natural 4), so never reorder them.
enum class TextAlignment {
    Left = 0,
    Right = 1,
    Center = 2,
    Justified = 3,
    Natural = 4,
};

enum class LineBreakMode {
    WordWrapping = 0,
    CharWrapping = 1,
    Clipping = 2,
    TruncatingHead = 3,
    TruncatingTail = 4,
    TruncatingMiddle = 5,
};

// The paragraph attribute of styled text. Texts tell "no paragraph style"
// (the default one applies) apart from "a style with natural alignment", so
// this is a value of its own rather than a bare alignment.
struct ParagraphStyle
{
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;

    static ParagraphStyle defaultParagraphStyle() { return {}; }

    bool operator==(const ParagraphStyle &) const = default;
};

Q_DECLARE_METATYPE(ParagraphStyle)

/*
 * Resolves natural alignment to the side where the application's layout direction starts; explicit
 * alignments pass through.
 */
#include "panels/TitleAlignmentButtons.h"

#include <QGuiApplication>

TextAlignment shownAlignment(TextAlignment alignment)
{
    if (alignment != TextAlignment::Natural)
        return alignment;
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? TextAlignment::Right : TextAlignment::Left;
}

#pragma once

#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenString.h"
#include "elements/tokenviews/KWTokenTextView.h"

#include <QApplication>
#include <QFont>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const TextRange &range, std::ostream *out)
{
    *out << "(" << range.location << ", " << range.length << ")";
}

// The text as a line of plain characters: "^" for a marker, "#" for a token.
inline QString shape(const AttributedString &text)
{
    QString result = text.string();
    result.replace(QChar(0x0001), QLatin1Char('^'));
    result.replace(QChar(0xFFFC), QLatin1Char('#'));
    return result;
}

inline void PrintTo(const AttributedString &text, std::ostream *out)
{
    *out << '"' << shape(text).toStdString() << "\" in " << text.runs().size() << " runs";
}

// Views measure and draw lozenges in the interface font; these tests fix it
// to DejaVu Sans 13 (fonts-dejavu-core) so sizes do not depend on the machine.
inline QFont lozengeTestFont()
{
    return QFont(QStringLiteral("DejaVu Sans"), 13);
}

class ScopedApplicationFont
{
public:
    explicit ScopedApplicationFont(const QFont &font) : m_previous(QApplication::font()) { QApplication::setFont(font); }
    ~ScopedApplicationFont() { QApplication::setFont(m_previous); }
    ScopedApplicationFont(const ScopedApplicationFont &) = delete;
    ScopedApplicationFont &operator=(const ScopedApplicationFont &) = delete;

private:
    QFont m_previous;
};

// "ab", a year token (marker at 2, token at 3), "cd".
inline AttributedString twoLettersTokenTwoLetters(const KWTokenPointer &token = OVDateToken::yearToken())
{
    AttributedString text(QStringLiteral("ab"));
    appendToken(text, token);
    text.appendString(QStringLiteral("cd"));
    return text;
}

// A token text view shown on the offscreen screen, in the test font.
template<typename View>
class ShownView
{
public:
    explicit ShownView(const QSize &size = QSize(400, 80))
    {
        view.resize(size);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Draws the view now, so every lozenge has recorded where it is.
    QImage render()
    {
        view.viewport()->repaint();
        return view.viewport()->grab().toImage();
    }

    ScopedApplicationFont font{lozengeTestFont()};
    View view;
};

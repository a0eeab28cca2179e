#pragma once

#include "platform/text/AttributedString.h"

#include <QSizeF>

#include <memory>

class KWToolTipView;
class KWToolTipWindow;
class QTimer;

// A short text in a small window by the pointer, following it while the text
// is set and kept wholly on the screen under it: the live read-out of a drag
// on the page, a slider's value. An empty text hides it.
class KWToolTip
{
public:
    // How often the window catches up with the pointer, in milliseconds.
    static constexpr int MouseTrackingInterval = 50;
    // The room around the text inside the window.
    static constexpr qreal HorizontalPadding = 10;
    static constexpr qreal VerticalPadding = 6;

    KWToolTip();
    explicit KWToolTip(const AttributedString &text);
    explicit KWToolTip(const QString &text);
    ~KWToolTip();
    KWToolTip(const KWToolTip &) = delete;
    KWToolTip &operator=(const KWToolTip &) = delete;

    const AttributedString &attributedString() const { return m_attributedString; }
    QSizeF attributedStringSize() const { return m_attributedStringSize; }
    QString string() const { return m_attributedString.string(); }

    void setString(const QString &text);
    // Shows the text by the pointer, or hides the tooltip for an empty one.
    void setAttributedString(const AttributedString &text);

    bool isShown() const;
    KWToolTipWindow &window() const { return *m_window; }
    KWToolTipView &view() const { return *m_view; }

private:
    void show();
    void hide();

    std::unique_ptr<KWToolTipWindow> m_window;
    KWToolTipView *m_view; // owned by the window
    AttributedString m_attributedString;
    QSizeF m_attributedStringSize;
    std::unique_ptr<QTimer> m_mouseTrackingTimer; // only while shown
};

#pragma once

#include "platform/text/TextRange.h"

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// Text with attributes (TextConstants.h names them) over runs of characters.
// A value: copies share their data until one of them changes. Runs are kept
// merged, so two texts with the same characters and attributes have the same
// runs and compare equal.
//
// Ranges passed in are clipped to the text; indexes outside it are ignored by
// the editing operations and answer no attributes.
class AttributedString
{
public:
    using Attributes = QVariantMap;

    struct Run
    {
        int length = 0;
        Attributes attributes;
        bool operator==(const Run &) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(const QString &text, const Attributes &attributes = {});

    static AttributedString attributedString() { return {}; }
    static AttributedString mutableAttributedString() { return {}; }
    // The text as a link: link attribute, blue foreground, single underline.
    static AttributedString hyperlinkFromString(const QString &text, const QUrl &url);
    static const QString &attachmentCharacterString();
    static const QSet<QChar> &attachmentCharacterSet();
    // One attachment character carrying `attachment` (a TextAttachmentPointer).
    static AttributedString attributedStringWithAttachment(const QVariant &attachment);

    int length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    const QString &string() const { return m_text; }
    const QList<Run> &runs() const { return m_runs; }

    Attributes attributesAt(int index, TextRange *effectiveRange = nullptr) const;
    QVariant attributeAt(const QString &name, int index, TextRange *effectiveRange = nullptr) const;
    AttributedString substring(TextRange range) const;

    // Plain replacement text takes the attributes of the first replaced
    // character, or for an insertion those of the character before (after, at
    // the start).
    void replaceCharacters(TextRange range, const QString &text);
    void replaceCharacters(TextRange range, const AttributedString &text);
    void insert(int index, const AttributedString &text);
    void append(const AttributedString &text);
    void appendString(const QString &text);
    void deleteCharacters(TextRange range);

    void setAttributes(const Attributes &attributes, TextRange range);
    void addAttributes(const Attributes &attributes, TextRange range);
    void addAttribute(const QString &name, const QVariant &value, TextRange range);
    void removeAttribute(const QString &name, TextRange range);

    // The same over the whole text.
    void setAttributes(const Attributes &attributes);
    void addAttributes(const Attributes &attributes);
    void removeAttribute(const QString &name);
    // A valid value is added over the whole text, a null one removes the attribute.
    void setAttribute(const QVariant &value, const QString &name);

    // The plain texts compared without regard to case: negative, 0 or positive.
    int caseInsensitiveCompare(const AttributedString &other) const;

    // Where a text is measured: on a page, in points (PageResolution.h), or
    // in a widget, in the screen's logical pixels, as widgets lay text out.
    enum class Measure {
        OnPage,
        OnScreen,
    };

    // The drawn size on one line per paragraph, each run in its own font.
    QSizeF size(Measure measure = Measure::OnPage) const;

    // Fits the text into `width` by dropping characters at the end (location 1)
    // or the start (location 0) and putting `truncationString` there, styled
    // like the neighbouring kept character. A text that fits comes back as is.
    AttributedString attributedStringTruncatedToWidth(qreal width, const QString &truncationString = QStringLiteral("..."),
                                                      int truncateLocation = 1, Measure measure = Measure::OnPage) const;

    bool operator==(const AttributedString &) const = default;

    // Builds a text from its parts, as an archive holds them; false when the
    // run lengths do not add up to the text or a run is empty.
    static bool fromRuns(const QString &text, const QList<Run> &runs, AttributedString *result);

private:
    template<typename Change>
    void changeAttributes(TextRange range, Change change);
    TextRange clipped(TextRange range) const;
    int splitRunAt(int index);
    void mergeRuns();
    Attributes attributesForInsertionAt(TextRange range) const;

    QString m_text;
    QList<Run> m_runs;
};

Q_DECLARE_METATYPE(AttributedString)

#pragma once

#include <QString>
#include <QVariantMap>

// One template file: the archive of the layout's dictionary (see
// LayoutDictionaryForm) with the template's own keys beside it:
//   "title"             the template's name;
//   "previewImageData"  the preview picture (PNG), longer side at most 120 points;
//   "interval"          the layout's interval;
//   "custom"            "custom" in the user's own templates.
//
// Template files come from outside: a file larger than MaxFileBytes, one
// that does not decode, is no dictionary, has template keys of the wrong
// kind or was written by a program older than MinimumSupportedTemplateVersion
// is refused here; the layout part is checked whole (LayoutDictionaryCheck)
// when it is applied.
class TemplateFile
{
public:
    static constexpr qint64 MaxFileBytes = 32 * 1024 * 1024;
    static constexpr qint64 MaxPreviewBytes = 4 * 1024 * 1024;

    struct Contents
    {
        QVariantMap dictionary;
        // Empty when the file was read.
        QString problem;
    };

    static Contents read(const QString &path);
    // What the template browser lists of a file (title, custom mark,
    // interval, preview, with the same checks) and its path as
    // TemplateFilePathKey; the rest of the file is stepped over unread.
    static Contents readListing(const QString &path);
    // The whole template behind a listed entry, with the entry's own keys
    // (its title and category) over the file's. An entry that is not of a
    // file (the blank template) is whole already.
    static Contents readListed(const QVariantMap &entry);
    // Written whole or not at all: a file of that name stays as it was on
    // failure. Answers the problem; empty when written.
    static QString write(const QString &path, const QVariantMap &dictionary);

    // The layout's dictionary inside a template: without the template's own keys.
    static QVariantMap layoutDictionary(const QVariantMap &templateDictionary);

private:
    static QString templateKeysProblem(const QVariantMap &dictionary);
    static Contents checked(const QVariantMap &dictionary);
};

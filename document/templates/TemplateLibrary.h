#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QVariantMap>

// A folder templates are read from, and the category type its templates get.
struct TemplateFolder
{
    QString path;
    QString categoryType;
};

// The templates of the template folders and the categories they fall in,
// as the browser lists them.
//
// Template entry: what the browser shows of a file (TemplateFile::readListing:
// its custom mark, interval, page size, preview and path, the rest of the file unread
// until the template is used) plus "title" (the file name without its
// extension), "categoryTitle" (the folder relative to its template folder,
// when not the folder itself) and "categoryType". The blank template is
// always there, first. A file that cannot be read, is damaged or too old is
// left out (and logged). At most MaxTemplates files, MaxListedBytes of them
// in all and MaxFolderDepth levels of folders are read; links to folders are
// not followed.
//
// Category row: "categoryTitle", "categoryType", "index" (the order), and
// "filter": a dictionary of entry keys and the values an entry must have to
// be listed under the row (none: every entry). Rows: all templates, a
// separator, Blank, the shared folders' categories, a separator, all custom
// templates, the user's categories.
class TemplateLibrary
{
public:
    static constexpr int MaxTemplates = 2000;
    static constexpr int MaxFolderDepth = 8;
    static constexpr qint64 MaxListedBytes = 256 * 1024 * 1024;

    // The shared folders, then the user's.
    static QList<TemplateFolder> standardFolders();

    explicit TemplateLibrary(QList<TemplateFolder> folders = standardFolders());

    // The page size the user's paper takes: templates of that size, either
    // way up, are listed before those of other sizes. None by default.
    void setPaperSize(const QSize &size) { m_paperSize = size; }

    void loadTemplatesAndCategories();
    // By "virtual" (the blank template first), then those of the paper's
    // size, then by title, without regard to case.
    const QList<QVariantMap> &templates() const { return m_templates; }
    // By "index", then by title, without regard to case.
    const QList<QVariantMap> &categories() const { return m_categories; }
    QList<QVariantMap> templatesInCategory(const QVariantMap &category) const;

    static QList<QVariantMap> createBlankTemplatesArray();
    static QList<QVariantMap> filtersArray();
    static bool categoryAccepts(const QVariantMap &category, const QVariantMap &entry);
    // The names of the sub-folders of the user's template folder, each once, sorted.
    static QStringList userCategoryNames();

private:
    void scanFolder(const TemplateFolder &folder);
    void addCategory(const QString &title, const QString &type);
    bool categoryExists(const QString &title, const QString &type) const;

    // Whether the entry's page is of the paper's size, either way up.
    bool fitsPaper(const QVariantMap &entry) const;

    QList<TemplateFolder> m_folders;
    QSize m_paperSize;
    qint64 m_bytesListed = 0;
    QList<QVariantMap> m_templates;
    QList<QVariantMap> m_categories;
};

/*
 * Builds the browser's two lists, template entries and category rows, from the template folders.
 * Loading starts both from fixed rows, scans each folder to append to them, and sorts them at the
 * end. Which templates a category shows is not stored: the row's filter is compared with the
 * entries on request. The paper size only matters while sorting, so it has to be set before
 * loading to have an effect.
 */
#include "document/templates/TemplateLibrary.h"

#include "document/CalendarLayout.h"
#include "document/DocumentLogging.h"
#include "document/templates/TemplateConstants.h"
#include "document/templates/TemplateFile.h"
#include "document/templates/TemplateFolders.h"

#include "model/ModelConstants.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>

#include <algorithm>

namespace {

// These place the folder categories among the fixed rows of filtersArray(): shared ones at 0 fall
// between Blank (-1) and the separator (5), the user's at 10 after all custom templates (6).
constexpr int SystemCategoryIndex = 0;
constexpr int UserCategoryIndex = 10;
// Entries of files have no such key and read as 0, so any value above 0 sorts ahead of them.
constexpr int BlankTemplateVirtual = 1;
const QSize BlankTemplateImageSize(92, 120);

QImage blankTemplateImage()
{
    QImage picture(BlankTemplateImageSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    return picture;
}

QVariantMap categoryRow(int index, const QString &title, const QString &type, const QVariantMap &filter = {})
{
    QVariantMap row{{TemplateCategoryIndexKey, index}, {TemplateCategoryTypeKey, type}};
    // An empty title or filter leaves its key out. Separators thus have no title, and a row
    // without a filter accepts every entry.
    if (!title.isEmpty())
        row.insert(TemplateCategoryTitleKey, title);
    if (!filter.isEmpty())
        row.insert(TemplateCategoryFilterKey, filter);
    return row;
}

bool titleLess(const QVariantMap &a, const QVariantMap &b, const QString &key)
{
    return QString::compare(a.value(key).toString(), b.value(key).toString(), Qt::CaseInsensitive) < 0;
}

// The folder of `path` relative to `root`; empty for the root itself.
QString relativeFolder(const QDir &root, const QString &path)
{
    const QString folder = root.relativeFilePath(QFileInfo(path).path());
    // relativeFilePath() gives "." for the root, which would otherwise count as a category one
    // level deep.
    return folder == QLatin1String(".") ? QString() : folder;
}

int depthOf(const QString &relative)
{
    // Counts path parts: the root is 0, "Work" is 1 and "Work/Plans" is 2.
    return relative.isEmpty() ? 0 : int(relative.count(QLatin1Char('/'))) + 1;
}

} // namespace

QList<TemplateFolder> TemplateLibrary::standardFolders()
{
    QList<TemplateFolder> folders;
    for (const QString &shared : TemplateFolders::sharedFolders())
        folders.append({shared, SystemCategory});
    // The folders are scanned in this order and share one byte total, so the shared templates draw
    // on it before the user's.
    folders.append({TemplateFolders::userFolder(), UserCategory});
    return folders;
}

// Nothing is scanned here; both lists stay empty until loadTemplatesAndCategories().
TemplateLibrary::TemplateLibrary(QList<TemplateFolder> folders)
    : m_folders(std::move(folders))
{
}

QList<QVariantMap> TemplateLibrary::createBlankTemplatesArray()
{
    const CalendarLayout::Attributes &keys = CalendarLayout::keys();
    // The entry carries its layout itself and has no file path, so TemplateFile::readListed()
    // returns it as it is. Its category title must stay the same string as in the filter of the
    // Blank row, or that row would not list it.
    return {{{InternalKey, QVariantMap{{keys.layoutInterval.name(), int(CalendarLayout::Monthly)},
                                        {keys.title.name(), ovString(MonthlyLayoutTitle)}}},
             {PreviewImageKey, blankTemplateImage()},
             {TemplateTitleKey, ovString(BlankMonthlyLayoutTitle)},
             {BlankTemplateKey, true},
             {TemplateIntervalKey, 0},
             {TemplateCategoryVirtualTypeKey, BlankTemplateVirtual},
             {TemplateCategoryTypeKey, SystemCategory},
             {TemplateCategoryTitleKey, ovString(BlankString)}}};
}

QList<QVariantMap> TemplateLibrary::filtersArray()
{
    return {categoryRow(-6, ovString(TemplateAllTemplatesFilterName), NoneCategory),
            categoryRow(-5, {}, SeparatorCategory),
            categoryRow(-1, ovString(BlankString), NoneCategory,
                        {{TemplateCategoryTitleKey, ovString(BlankString)}}),
            categoryRow(5, {}, SeparatorCategory),
            categoryRow(6, ovString(TemplateAllCustomTemplatesFilterName), NoneCategory,
                        {{TemplateCategoryTypeKey, UserCategory}})};
}

bool TemplateLibrary::categoryAccepts(const QVariantMap &category, const QVariantMap &entry)
{
    const QVariantMap filter = category.value(TemplateCategoryFilterKey).toMap();
    // Every filter pair must match, and an empty filter matches everything. A key the entry lacks
    // gives an invalid variant, which differs from the filter's text, so a template in the root
    // folder is in no folder category.
    return std::all_of(filter.keyValueBegin(), filter.keyValueEnd(),
                       [&entry](const auto &pair) { return entry.value(pair.first) == pair.second; });
}

QList<QVariantMap> TemplateLibrary::templatesInCategory(const QVariantMap &category) const
{
    QList<QVariantMap> listed;
    // Copies in the order of the sorted list, so a category needs no sorting of its own.
    std::copy_if(m_templates.cbegin(), m_templates.cend(), std::back_inserter(listed),
                 [&category](const QVariantMap &entry) { return categoryAccepts(category, entry); });
    return listed;
}

QStringList TemplateLibrary::userCategoryNames()
{
    const QDir root(TemplateFolders::userFolder());
    QStringList names;
    QDirIterator folders(root.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString relative = root.relativeFilePath(folders.next());
        // The same depth limit as in scanFolder(), so the names given are those of folders whose
        // templates can be listed.
        if (depthOf(relative) <= MaxFolderDepth && !names.contains(relative))
            names << relative;
    }
    names.sort();
    return names;
}

void TemplateLibrary::loadTemplatesAndCategories()
{
    m_templates = createBlankTemplatesArray();
    m_categories = filtersArray();
    // Without this reset a second load would start from the last total and leave out files that
    // fit before.
    m_bytesListed = 0;
    for (const TemplateFolder &folder : m_folders)
        scanFolder(folder);
    // Compares the virtual type, then the paper, then the title. The sort is stable, so templates
    // of equal title keep the order in which they were scanned.
    std::stable_sort(m_templates.begin(), m_templates.end(), [this](const QVariantMap &a, const QVariantMap &b) {
        const int virtualA = a.value(TemplateCategoryVirtualTypeKey).toInt();
        const int virtualB = b.value(TemplateCategoryVirtualTypeKey).toInt();
        if (virtualA != virtualB)
            return virtualA > virtualB;
        const bool fitsA = fitsPaper(a);
        const bool fitsB = fitsPaper(b);
        return fitsA != fitsB ? fitsA : titleLess(a, b, TemplateTitleKey);
    });
    std::stable_sort(m_categories.begin(), m_categories.end(), [](const QVariantMap &a, const QVariantMap &b) {
        const int indexA = a.value(TemplateCategoryIndexKey).toInt();
        const int indexB = b.value(TemplateCategoryIndexKey).toInt();
        return indexA != indexB ? indexA < indexB : titleLess(a, b, TemplateCategoryTitleKey);
    });
}

bool TemplateLibrary::fitsPaper(const QVariantMap &entry) const
{
    // A size that was never set is empty too. No entry fits then, and the title alone orders the
    // files' templates.
    if (m_paperSize.isEmpty())
        return false;
    const QVariantList size = entry.value(TemplatePageSizeKey).toList();
    if (size.size() != 2)
        return false;
    const QSize page(size.at(0).toInt(), size.at(1).toInt());
    // The match is exact in whole units: for a paper of 595 by 842, a page of 842 by 595 fits and
    // one of 595 by 841 does not.
    return page == m_paperSize || page == m_paperSize.transposed();
}

void TemplateLibrary::scanFolder(const TemplateFolder &folder)
{
    const QDir root(folder.path);
    if (!root.exists())
        return;
    QDirIterator entries(root.path(), QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    int files = 0;
    while (entries.hasNext() && files < MaxTemplates) {
        const QFileInfo info(entries.next());
        // A folder is its own category and a file belongs to the folder that holds it, so files
        // directly in a folder at the deepest allowed level are still listed.
        const QString category = info.isDir() ? root.relativeFilePath(info.filePath())
                                              : relativeFolder(root, info.filePath());
        if (depthOf(category) > MaxFolderDepth)
            continue;
        if (info.isDir()) {
            // The row comes from the folder and not from its templates, so an empty folder is a
            // category too.
            addCategory(category, folder.categoryType);
            continue;
        }
        if (info.suffix() != OVTemplateFileType)
            continue;
        // Counted before the size and content checks, so files that are left out use up the limit
        // as well.
        ++files;
        // Only this file is skipped, and the scan goes on: with 250 MB listed, a file of 10 MB is
        // left out but a later one of 5 MB still fits within 256 MB.
        if (m_bytesListed + info.size() > MaxListedBytes) {
            qCWarning(documentLog, "TemplateLibrary::scanFolder: left out the template %s: the templates listed "
                      "hold more than %lld bytes", qPrintable(info.filePath()), MaxListedBytes);
            continue;
        }
        // Added before reading, so a file that is then refused still counts with its whole size.
        m_bytesListed += info.size();
        TemplateFile::Contents contents = TemplateFile::readListing(info.filePath());
        if (!contents.problem.isEmpty()) {
            qCWarning(documentLog, "TemplateLibrary::scanFolder: left out the template %s: %s",
                      qPrintable(info.filePath()), qPrintable(contents.problem));
            continue;
        }
        QVariantMap &entry = contents.dictionary;
        // The file name decides the title, whatever the file holds; only the last extension is
        // dropped. Category and type are likewise set from the folder below, so a file cannot
        // choose where it is listed.
        entry.insert(TemplateTitleKey, info.completeBaseName());
        entry.remove(TemplateCategoryTitleKey);
        if (!category.isEmpty())
            entry.insert(TemplateCategoryTitleKey, category);
        entry.insert(TemplateCategoryTypeKey, folder.categoryType);
        entry.remove(TemplateCategoryVirtualTypeKey);
        entry.remove(BlankTemplateKey);
        m_templates.append(entry);
    }
}

bool TemplateLibrary::categoryExists(const QString &title, const QString &type) const
{
    return std::any_of(m_categories.cbegin(), m_categories.cend(), [&](const QVariantMap &row) {
        // Title and type together identify a row: "Work" in two shared folders is one row, while
        // "Work" in the user's folder is another.
        return row.value(TemplateCategoryTypeKey) == type && row.value(TemplateCategoryTitleKey) == title;
    });
}

void TemplateLibrary::addCategory(const QString &title, const QString &type)
{
    if (categoryExists(title, type))
        return;
    // The filter compares the whole relative path, so "Work" does not list the templates of
    // "Work/Plans", which has its own row.
    m_categories.append(categoryRow(type == UserCategory ? UserCategoryIndex : SystemCategoryIndex, title, type,
                                    {{TemplateCategoryTypeKey, type}, {TemplateCategoryTitleKey, title}}));
}

#pragma once

#include "platform/plist/PropertyList.h"
#include "widgets/toolbar/KWToolbar.h"

#include <QMainWindow>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

// Writes descriptions to files and builds toolbars from them, as a window does.
class ToolbarFixture : public ::testing::Test
{
protected:
    QString writeDescription(const QVariantMap &description)
    {
        const QString path = m_folder.filePath(QStringLiteral("toolbar%1.plist").arg(++m_files));
        EXPECT_TRUE(PropertyList::writeFile(description, path));
        return path;
    }

    std::unique_ptr<KWToolbar> toolbarFrom(const QVariantMap &description)
    {
        return KWToolbar::initWithWithFile(writeDescription(description));
    }

    // The toolbar, owned by the window as it is in the program.
    KWToolbar *toolbarIn(QMainWindow &window, const QVariantMap &description)
    {
        KWToolbar *toolbar = toolbarFrom(description).release();
        window.addToolBar(toolbar);
        return toolbar;
    }

    // A description of the document's toolbar identifier, so its string table
    // gives the texts, with `items` both allowed and default.
    static QVariantMap documentDescription(const QStringList &items, const QVariantMap &itemDictionaries = {})
    {
        return {{QStringLiteral("toolbarIdentifier"), QStringLiteral("CalendarDocumentToolbar")},
                {QStringLiteral("allowedItemIdentifiers"), items},
                {QStringLiteral("defaultItemIdentifiers"), items},
                {QStringLiteral("items"), itemDictionaries}};
    }

private:
    QTemporaryDir m_folder;
    int m_files = 0;
};

#pragma once

#include <QMarginsF>
#include <QMetaType>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

// The page set-up of a document or a page layout: the paper with its
// orientation and the margins the printer cannot print on, the printer it was
// made for, and the scaling printing applies. A value, kept in the archive
// encoding wherever it is stored.
class PrintInfo
{
public:
    // No paper: not valid.
    PrintInfo() = default;
    // `scaling` in percent, 100 printing at actual size.
    explicit PrintInfo(const QPageLayout &pageLayout, const QString &printerName = QString(), double scaling = 100);

    bool isValid() const { return m_pageLayout.isValid(); }
    const QPageLayout &pageLayout() const { return m_pageLayout; }
    const QString &printerName() const { return m_printerName; }
    double scaling() const { return m_scaling; }

    // In points, turned by the orientation: the whole sheet, the part inside
    // the printer's margins, and those margins.
    QSizeF paperSize() const;
    QSizeF imageableSize() const;
    QMarginsF printerMargins() const;
    // The paper's name as the user reads it ("Letter", "A4").
    QString paperName() const;
    // The same set-up with the paper turned to `orientation`; each margin
    // stays at its edge of the page.
    PrintInfo withOrientation(QPageLayout::Orientation orientation) const;

    friend bool operator==(const PrintInfo &a, const PrintInfo &b)
    {
        return a.m_pageLayout == b.m_pageLayout && a.m_printerName == b.m_printerName && a.m_scaling == b.m_scaling;
    }
    friend bool operator!=(const PrintInfo &a, const PrintInfo &b) { return !(a == b); }

private:
    QPageLayout m_pageLayout;
    QString m_printerName;
    double m_scaling = 100;
};

Q_DECLARE_METATYPE(PrintInfo)

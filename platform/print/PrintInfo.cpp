#include "platform/print/PrintInfo.h"

#include <QRectF>

PrintInfo::PrintInfo(const QPageLayout &pageLayout, const QString &printerName, double scaling)
    : m_pageLayout(pageLayout)
    , m_printerName(printerName)
    , m_scaling(scaling)
{
}

QSizeF PrintInfo::paperSize() const
{
    return m_pageLayout.fullRect(QPageLayout::Point).size();
}

QSizeF PrintInfo::imageableSize() const
{
    return m_pageLayout.paintRect(QPageLayout::Point).size();
}

PrintInfo PrintInfo::withOrientation(QPageLayout::Orientation orientation) const
{
    PrintInfo turned = *this;
    turned.m_pageLayout.setOrientation(orientation);
    return turned;
}

QMarginsF PrintInfo::printerMargins() const
{
    return m_pageLayout.margins(QPageLayout::Point);
}

QString PrintInfo::paperName() const
{
    return m_pageLayout.pageSize().name();
}

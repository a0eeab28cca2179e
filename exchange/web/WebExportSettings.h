#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class UserSettings;

// The pages of the layout an export runs over, which the range rules follow.
struct WebExportPages
{
    int count = 0;
    int current = 0;
};

// The fifteen choices of a web export, with the rules that keep them
// consistent: the range style sets which controls are live and where the
// range starts and ends, the start never passes the end, and the texts read
// as their defaults when unset. Kept in the user setting "webExportSettings"
// between exports.
class WebExportSettings
{
public:
    enum RangeStyle {
        CurrentPage = 0,
        AllPages = 1,
        PageRange = 2,
    };
    enum GraphicsFormat {
        Png = 0,
        Gif = 1,
        Jpeg = 2,
    };
    enum Render {
        ElementsAsHtml = 0,
        ElementsAsPictures = 1,
        MonthTable = 2,
    };
    enum LinkType {
        WebAddress = 0,
        MailAddress = 1,
    };

    // The keys, in the order they are saved and loaded.
    static const QStringList &settingsKeys();
    // The user setting the dictionary of all fifteen is stored under.
    static const QString UserSettingsKey;

    // The defaults, the range on the layout's current page.
    explicit WebExportSettings(const WebExportPages &pages = {});

    // The layout the range rules follow; the range itself is left alone.
    void setPages(const WebExportPages &pages) { m_pages = pages; }
    const WebExportPages &pages() const { return m_pages; }

    bool enableRangeSelection() const { return m_enableRangeSelection; }
    int exportRangeStyle() const { return m_exportRangeStyle; }
    // Style 0 puts the range on the current page and switches the range and
    // redirect controls off; style 1 runs it over every page; style 2 keeps
    // it and switches both on. A value outside 0 ... 2 is refused.
    void setExportRangeStyle(int style);
    int exportRangeStart() const { return m_exportRangeStart; }
    int exportRangeEnd() const { return m_exportRangeEnd; }
    // A start above the end takes the end with it, and the other way round.
    // Pages outside the layout are brought to its nearest page.
    void setExportRangeStart(int page);
    void setExportRangeEnd(int page);
    bool enableWebRedirect() const { return m_enableWebRedirect; }
    bool createWebRedirect() const { return m_createWebRedirect; }
    void setCreateWebRedirect(bool create) { m_createWebRedirect = create; }
    int graphicsFormat() const { return m_graphicsFormat; }
    // Each refuses a value outside its choices, keeping the one it had.
    void setGraphicsFormat(int format);
    int optimizeForDisplay() const { return m_optimizeForDisplay; }
    void setOptimizeForDisplay(int optimize);
    int renderGraphically() const { return m_renderGraphically; }
    void setRenderGraphically(int render);
    bool graphicFallback() const { return m_graphicFallback; }
    void setGraphicFallback(bool fallback) { m_graphicFallback = fallback; }
    bool veryBasicHtml() const { return m_veryBasicHtml; }
    void setVeryBasicHtml(bool veryBasic) { m_veryBasicHtml = veryBasic; }
    QString footerText() const { return m_footerText; }
    void setFooterText(const QString &text) { m_footerText = text; }
    // "http://" while empty.
    QString customLinkUrl() const;
    void setCustomLinkUrl(const QString &url) { m_customLinkUrl = url; }
    QString customLinkTitle() const { return m_customLinkTitle; }
    void setCustomLinkTitle(const QString &title) { m_customLinkTitle = title; }
    int customLinkType() const { return m_customLinkType; }
    void setCustomLinkType(int type);

    // An e-mail link typed as a bare address gains "mailto:".
    void applyMailRule();
    // The first and last page the export writes, inclusive.
    int firstPage() const;
    int lastPage() const;

    QVariantMap dictionary() const;
    // Takes what the dictionary holds for known keys with values of the right
    // kind, then applies the range style's rules once more.
    void setFromDictionary(const QVariantMap &dictionary);
    void saveToUserSettings(UserSettings &settings) const;
    void loadFromUserSettings(const UserSettings &settings);

private:
    int pageInLayout(int page) const;

    WebExportPages m_pages;
    bool m_enableRangeSelection = false;
    int m_exportRangeStyle = CurrentPage;
    int m_exportRangeStart = 0;
    int m_exportRangeEnd = 0;
    bool m_enableWebRedirect = false;
    bool m_createWebRedirect = true;
    int m_graphicsFormat = Png;
    int m_optimizeForDisplay = 0;
    int m_renderGraphically = ElementsAsPictures;
    bool m_graphicFallback = true;
    bool m_veryBasicHtml = false;
    QString m_footerText;
    QString m_customLinkUrl;
    QString m_customLinkTitle;
    int m_customLinkType = WebAddress;
};

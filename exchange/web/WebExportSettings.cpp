/*
 * Holds the export choices and keeps them consistent while they are edited, stored and read back.
 * Setters drop or clamp values that do not fit, and setExportRangeStyle derives the two control
 * switches, and for two of its styles the range, from the style and m_pages. Loading runs from
 * loadFromUserSettings through setFromDictionary, which fills the fields and applies the style
 * last. The writer asks firstPage and lastPage, which work out the range afresh from the pages
 * known at that moment.
 */
#include "exchange/web/WebExportSettings.h"

#include "platform/settings/UserSettings.h"

#include <algorithm>

namespace {

const QString EnableRangeSelectionKey = QStringLiteral("enableRangeSelection");
const QString ExportRangeStyleKey = QStringLiteral("exportRangeStyle");
const QString ExportRangeStartKey = QStringLiteral("exportRangeStart");
const QString ExportRangeEndKey = QStringLiteral("exportRangeEnd");
const QString EnableWebRedirectKey = QStringLiteral("enableWebRedirect");
const QString CreateWebRedirectKey = QStringLiteral("createWebRedirect");
const QString GraphicsFormatKey = QStringLiteral("graphicsFormat");
const QString OptimizeForDisplayKey = QStringLiteral("optimizeForDisplay");
const QString RenderGraphicallyKey = QStringLiteral("renderGraphically");
const QString GraphicFallbackKey = QStringLiteral("graphicFallback");
const QString VeryBasicHtmlKey = QStringLiteral("veryBasicHtml");
const QString FooterTextKey = QStringLiteral("footerText");
const QString CustomLinkUrlKey = QStringLiteral("customLinkUrl");
const QString CustomLinkTitleKey = QStringLiteral("customLinkTitle");
const QString CustomLinkTypeKey = QStringLiteral("customLinkType");

const QString DefaultLinkUrl = QStringLiteral("http://");
const QString MailScheme = QStringLiteral("mailto:");

// `last` is itself a valid choice, so callers pass the highest enumerator: with PageRange, 0, 1
// and 2 pass while -1 and 3 do not.
bool inChoices(int value, int last)
{
    return value >= 0 && value <= last;
}

// A stored value of the wrong kind is left out rather than read as 0.
bool isNumber(const QVariant &value)
{
    // A key that is missing gives an invalid QVariant, which ends in the default branch as well,
    // so the field keeps its value. Text such as "2" is not converted either.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

const QString WebExportSettings::UserSettingsKey = QStringLiteral("webExportSettings");

const QStringList &WebExportSettings::settingsKeys()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const QStringList keys{EnableRangeSelectionKey, ExportRangeStyleKey, ExportRangeStartKey, ExportRangeEndKey,
                                  EnableWebRedirectKey,    CreateWebRedirectKey, GraphicsFormatKey,  OptimizeForDisplayKey,
                                  RenderGraphicallyKey,    GraphicFallbackKey,  VeryBasicHtmlKey,   FooterTextKey,
                                  CustomLinkUrlKey,        CustomLinkTitleKey,  CustomLinkTypeKey};
    return keys;
}

// pageInLayout reads m_pages, and the end copies the start, so the members must stay declared in
// the order pages, start, end.
WebExportSettings::WebExportSettings(const WebExportPages &pages)
    : m_pages(pages)
    , m_exportRangeStart(pageInLayout(pages.current))
    , m_exportRangeEnd(m_exportRangeStart)
{
}

int WebExportSettings::pageInLayout(int page) const
{
    // With 12 pages, 15 becomes 11 and -3 becomes 0. The inner max matters for an empty layout:
    // without it the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. Such a layout gives page 0.
    return std::clamp(page, 0, std::max(0, m_pages.count - 1));
}

// Setting the style that is already set is not a no-op: it recomputes the switches, and for the
// first two styles the range, from the present m_pages. setFromDictionary and loadFromUserSettings
// rely on this.
void WebExportSettings::setExportRangeStyle(int style)
{
    if (!inChoices(style, PageRange))
        return;
    m_exportRangeStyle = style;
    switch (style) {
    case CurrentPage:
        m_enableWebRedirect = false;
        m_enableRangeSelection = false;
        m_exportRangeStart = m_exportRangeEnd = pageInLayout(m_pages.current);
        break;
    case AllPages:
        m_enableWebRedirect = true;
        m_enableRangeSelection = false;
        m_exportRangeStart = 0;
        // Without pages there is no last index to use, and count - 1 would store -1, so the end
        // stays as it was.
        if (m_pages.count > 0)
            m_exportRangeEnd = m_pages.count - 1;
        break;
    case PageRange:
        m_enableWebRedirect = true;
        m_enableRangeSelection = true;
        break;
    }
}

void WebExportSettings::setExportRangeStart(int page)
{
    // Clamping comes first, so the end is compared with a page the layout has. A range of 2 to 4
    // given the start 6 becomes 6 to 6 in a layout of ten pages.
    m_exportRangeStart = pageInLayout(page);
    m_exportRangeEnd = std::max(m_exportRangeEnd, m_exportRangeStart);
}

void WebExportSettings::setExportRangeEnd(int page)
{
    // The mirror of setExportRangeStart: a range of 3 to 5 given the end 1 becomes 1 to 1.
    m_exportRangeEnd = pageInLayout(page);
    m_exportRangeStart = std::min(m_exportRangeStart, m_exportRangeEnd);
}

void WebExportSettings::setGraphicsFormat(int format)
{
    if (inChoices(format, Jpeg))
        m_graphicsFormat = format;
}

void WebExportSettings::setOptimizeForDisplay(int optimize)
{
    // The 3 is the last index of the DisplayHeights table in WebPageWriter::scaleFactor; the two
    // have to change together.
    if (inChoices(optimize, 3))
        m_optimizeForDisplay = optimize;
}

void WebExportSettings::setRenderGraphically(int render)
{
    if (inChoices(render, MonthTable))
        m_renderGraphically = render;
}

void WebExportSettings::setCustomLinkType(int type)
{
    if (inChoices(type, MailAddress))
        m_customLinkType = type;
}

QString WebExportSettings::customLinkUrl() const
{
    // The default is supplied on reading and the field stays empty. dictionary() goes through this
    // getter, so a saved dictionary holds the default text itself.
    return m_customLinkUrl.isEmpty() ? DefaultLinkUrl : m_customLinkUrl;
}

// The result is stored in the field, and a second call changes nothing because the text then
// starts with the scheme. Web links are left alone.
void WebExportSettings::applyMailRule()
{
    const QString url = customLinkUrl();
    if (m_customLinkType == MailAddress && !url.startsWith(MailScheme))
        m_customLinkUrl = MailScheme + url;
}

// Clamped again here because setPages changes the layout without touching the range: a stored
// start of 8 in a layout that now has 5 pages gives 4.
int WebExportSettings::firstPage() const
{
    switch (m_exportRangeStyle) {
    case CurrentPage:
        return pageInLayout(m_pages.current);
    case PageRange:
        return pageInLayout(m_exportRangeStart);
    default:
        return 0;
    }
}

int WebExportSettings::lastPage() const
{
    switch (m_exportRangeStyle) {
    case CurrentPage:
        return pageInLayout(m_pages.current);
    case PageRange:
        // The max keeps the last page from falling below the first, so the writer's count, last -
        // first + 1, is at least 1.
        return std::max(firstPage(), pageInLayout(m_exportRangeEnd));
    default:
        // An empty layout gives 0, the same as its first page; the writer tests the page count
        // itself before it relies on this.
        return std::max(0, m_pages.count - 1);
    }
}

QVariantMap WebExportSettings::dictionary() const
{
    return {{EnableRangeSelectionKey, m_enableRangeSelection},
            {ExportRangeStyleKey, m_exportRangeStyle},
            {ExportRangeStartKey, m_exportRangeStart},
            {ExportRangeEndKey, m_exportRangeEnd},
            {EnableWebRedirectKey, m_enableWebRedirect},
            {CreateWebRedirectKey, m_createWebRedirect},
            {GraphicsFormatKey, m_graphicsFormat},
            {OptimizeForDisplayKey, m_optimizeForDisplay},
            {RenderGraphicallyKey, m_renderGraphically},
            {GraphicFallbackKey, m_graphicFallback},
            {VeryBasicHtmlKey, m_veryBasicHtml},
            {FooterTextKey, m_footerText},
            {CustomLinkUrlKey, customLinkUrl()},
            {CustomLinkTitleKey, m_customLinkTitle},
            {CustomLinkTypeKey, m_customLinkType}};
}

void WebExportSettings::setFromDictionary(const QVariantMap &dictionary)
{
    // The value goes on to `apply` rather than straight into a field, so the setters can still
    // refuse or clamp a number that is out of range.
    const auto number = [&dictionary](const QString &key, auto apply) {
        const QVariant value = dictionary.value(key);
        if (isNumber(value))
            apply(value.toInt());
    };
    const auto flag = [&dictionary](const QString &key, bool &target) {
        const QVariant value = dictionary.value(key);
        if (isNumber(value))
            target = value.toBool();
    };
    const auto text = [&dictionary](const QString &key, QString &target) {
        const QVariant value = dictionary.value(key);
        if (value.typeId() == QMetaType::QString)
            target = value.toString();
    };
    flag(EnableRangeSelectionKey, m_enableRangeSelection);
    // Stored directly, since setExportRangeStyle would already move the range and the switches
    // while the other keys are still to be read. An unknown style keeps the present one.
    number(ExportRangeStyleKey, [this](int v) { m_exportRangeStyle = inChoices(v, PageRange) ? v : m_exportRangeStyle; });
    // Start first with the end out of its way, so that neither rule moves the other.
    number(ExportRangeEndKey, [this](int v) { m_exportRangeEnd = pageInLayout(v); });
    // For a stored 3 to 5 the end is already 5, so setting the start to 3 leaves it there. A
    // stored 5 to 3 comes out as 5 to 5.
    number(ExportRangeStartKey, [this](int v) { setExportRangeStart(v); });
    flag(EnableWebRedirectKey, m_enableWebRedirect);
    flag(CreateWebRedirectKey, m_createWebRedirect);
    number(GraphicsFormatKey, [this](int v) { setGraphicsFormat(v); });
    number(OptimizeForDisplayKey, [this](int v) { setOptimizeForDisplay(v); });
    number(RenderGraphicallyKey, [this](int v) { setRenderGraphically(v); });
    flag(GraphicFallbackKey, m_graphicFallback);
    flag(VeryBasicHtmlKey, m_veryBasicHtml);
    text(FooterTextKey, m_footerText);
    text(CustomLinkUrlKey, m_customLinkUrl);
    text(CustomLinkTitleKey, m_customLinkTitle);
    number(CustomLinkTypeKey, [this](int v) { setCustomLinkType(v); });
    // Must stay last. The style's rules replace the two switches read above and, for the current
    // page and all pages, the range too, so these follow the present layout and not the one they
    // were saved with.
    setExportRangeStyle(m_exportRangeStyle);
}

void WebExportSettings::saveToUserSettings(UserSettings &settings) const
{
    settings.setObject(dictionary(), UserSettingsKey);
}

void WebExportSettings::loadFromUserSettings(const UserSettings &settings)
{
    const QVariant stored = settings.objectForKey(UserSettingsKey);
    // With nothing usable stored, the present style is applied again so that switches and range
    // agree with the pages.
    if (stored.typeId() == QMetaType::QVariantMap)
        setFromDictionary(stored.toMap());
    else
        setExportRangeStyle(m_exportRangeStyle);
}

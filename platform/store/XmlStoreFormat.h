#pragma once

#include <QLatin1StringView>

// Names of the document store's XML vocabulary, shared by its reader and writer.
namespace XmlStoreFormat {
inline constexpr int version = 1;
inline constexpr QLatin1StringView rootElement("calendar-store");
inline constexpr QLatin1StringView objectElement("object");
inline constexpr QLatin1StringView attributeElement("attribute");
inline constexpr QLatin1StringView toOneElement("to-one");
inline constexpr QLatin1StringView toManyElement("to-many");
inline constexpr QLatin1StringView formatAttribute("format");
inline constexpr QLatin1StringView storeAttribute("store");
inline constexpr QLatin1StringView nextAttribute("next");
inline constexpr QLatin1StringView entityAttribute("entity");
inline constexpr QLatin1StringView idAttribute("id");
inline constexpr QLatin1StringView nameAttribute("name");
inline constexpr QLatin1StringView typeAttribute("type");
inline constexpr QLatin1StringView encodingAttribute("encoding");
inline constexpr QLatin1StringView base64Encoding("base64");
} // namespace XmlStoreFormat

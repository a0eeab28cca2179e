#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <optional>

// A saved default look (of an event kind or an element kind) as the document
// and the user's settings keep it: an archived appearance dictionary.
QByteArray archivedAppearance(const QVariantMap &appearance);
// None for no data, or data that is no archived dictionary (logged, naming
// `owner`).
std::optional<QVariantMap> appearanceFromData(const QByteArray &data, const char *owner);

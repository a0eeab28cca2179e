#include "widgets/images/NamedImages.h"

#include "widgets/WidgetsLogging.h"

#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>

namespace {

QHash<QString, QImage> &registeredImages()
{
    static QHash<QString, QImage> images;
    return images;
}

// Loaded once; a missing picture is remembered as a null one, so asking
// again costs no file lookup.
QHash<QString, QImage> &resourceImages()
{
    static QHash<QString, QImage> images;
    return images;
}

// The picture drawn at twice the size where a screen has two pixels a point
// or more, so it stays sharp there; the plain one elsewhere.
QImage loadResourceImage(const QString &name)
{
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1) {
        QImage doubled(QStringLiteral(":/images/%1@2x.png").arg(name));
        if (!doubled.isNull()) {
            doubled.setDevicePixelRatio(2);
            return doubled;
        }
    }
    return QImage(QStringLiteral(":/images/%1.png").arg(name));
}

bool isPlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return plain.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

} // namespace

QImage NamedImages::image(const QString &name)
{
    if (!isPlainName(name)) {
        if (!name.isEmpty())
            qCWarning(widgetsLog) << "NamedImages::image: refused picture name" << name;
        return {};
    }
    if (const auto registered = registeredImages().constFind(name); registered != registeredImages().cend())
        return *registered;
    auto found = resourceImages().constFind(name);
    if (found == resourceImages().cend())
        found = resourceImages().insert(name, loadResourceImage(name));
    return *found;
}

void NamedImages::setImage(const QString &name, const QImage &image)
{
    if (image.isNull())
        registeredImages().remove(name);
    else
        registeredImages().insert(name, image);
}

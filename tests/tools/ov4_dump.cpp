// Prints what the reader makes of a previous-version document: the
// diagnostic description of every event as JSON, then "skipped N", the
// nodes, entries, hunks and records it passed over. Exit status 2, with a
// message, when the file cannot be read as one.
#include "exchange/legacy/readers/OV4File.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

constexpr int Refused = 2;

// Pictures are told by their size.
QJsonValue toJson(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QJsonArray array;
        for (const QVariant &item : value.toList())
            array.append(toJson(item));
        return array;
    }
    if (value.typeId() == QMetaType::QImage) {
        const QImage image = value.value<QImage>();
        return QJsonObject{{QStringLiteral("Width"), image.width()}, {QStringLiteral("Height"), image.height()}};
    }
    return QJsonValue::fromVariant(value);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: ov4_dump FILE\n");
        return Refused;
    }
    const std::optional<OV4File> file = OV4File::openFileWithPath(arguments.at(1));
    if (!file) {
        std::fprintf(stderr, "ov4_dump: %s cannot be read as a previous-version document\n",
                     qPrintable(arguments.at(1)));
        return Refused;
    }
    // One event at a time, so a large file never needs its whole text at once.
    std::fputs("[\n", stdout);
    const QVariantList events = file->eventDictionaryArray();
    for (qsizetype i = 0; i < events.size(); ++i) {
        const QByteArray json = QJsonDocument(toJson(events.at(i)).toObject()).toJson(QJsonDocument::Indented);
        std::fwrite(json.constData(), 1, size_t(json.size() - 1), stdout);
        std::fputs(i + 1 < events.size() ? ",\n" : "\n", stdout);
    }
    std::fputs("]\n", stdout);
    std::printf("skipped %d\n", file->skippedCount());
    return 0;
}

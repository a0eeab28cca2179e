#pragma once

#include "elements/drawing/ElementPictures.h"

#include <QHash>
#include <QMimeData>

// The clipboard's content, with pictures of one copied element for other
// programs once offered: PNG, TIFF, EPS when asked for at the copy, and PDF.
// The element is drawn once at the copy; the encoded forms are made from
// that drawing the first time a program asks for them, so a copy does not
// wait for forms nobody pastes, and every program gets the element as it was
// copied.
class ElementPicturesMimeData : public QMimeData
{
public:
    enum class PostScript {
        Left,
        Offered,
    };

    void offerPictures(ElementPictures pictures, PostScript postScript);

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QStringList pictureFormats() const;
    QByteArray made(const QString &mimeType) const;

    ElementPictures m_pictures;
    PostScript m_postScript = PostScript::Left;
    // Each form as first made.
    mutable QHash<QString, QByteArray> m_made;
};

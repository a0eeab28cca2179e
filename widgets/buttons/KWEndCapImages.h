#pragma once

#include <QImage>
#include <QString>

#include <array>

enum class EndCapPiece {
    Left,
    Middle,
    Right,
};

// The state a face is drawn in: pressed means highlighted while enabled.
enum class EndCapState {
    Normal,
    Pressed,
    Disabled,
};

// The pictures of an end-cap face, found among the named pictures by a base
// name N: per piece (left cap "_leftcap", middle "_middlecap", right cap
// "_rightcap") a normal, disabled and pressed picture, each also for the
// graphite tint, eighteen in all. Each is the first that exists of a list of
// candidates, from N + piece + variant down to N itself. With auto-shading, a
// disabled or pressed picture that came from a fallback candidate is
// lightened or darkened. The shading flag counts at the next loading.
class KWEndCapImages
{
public:
    QString capImageName() const { return m_imageName; }
    // Keeps the name and loads every picture again.
    void setCapImageName(const QString &name);

    bool autoShadeImages() const { return m_autoShadeImages; }
    void setAutoShadeImages(bool shades) { m_autoShadeImages = shades; }

    void loadCapImages();
    void disposeCapImages();

    // The picture of the piece for the state under the current control tint;
    // null when there is none.
    QImage capImage(EndCapPiece piece, EndCapState state) const;

private:
    enum Variant { Normal, Graphite, Disabled, GraphiteDisabled, Pressed, GraphitePressed, VariantCount };

    void loadPieceImages(EndCapPiece piece);

    QString m_imageName;
    bool m_autoShadeImages = false;
    std::array<std::array<QImage, VariantCount>, 3> m_images;
};

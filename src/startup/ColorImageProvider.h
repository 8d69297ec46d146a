#pragma once
// The QML image provider "thumbnails": the image id is a take id, the image that take's
// thumbnail from the clip database.

#include <QQuickImageProvider>

class TessarayDriveDB;

class ColorImageProvider : public QQuickImageProvider {
public:
    // `driveDb` (not owned) must outlive the provider.
    explicit ColorImageProvider(TessarayDriveDB* driveDb);

    // The thumbnail of the take `id` (a decimal number; any other text asks for take 0); an empty
    // image when there is none. The requested size is not applied and `size` is not set.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    TessarayDriveDB* m_driveDb;
};

#pragma once
// The picture options of one preview that leave the recorded and played picture alone (QML:
// channel.preview, and each eye's of the stereo preview): flips, a look-up table to show the
// picture through, and a forced display aspect ratio. The preview's controls write it on the GUI
// thread; the video items read it while they build their texture chain, and every change of the
// table also counts as a change of the data.

#include <QObject>
#include <QString>

#include <memory>

class LUTProcessor;
struct QmlModule;

class PreviewManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool flipH READ flipH WRITE setFlipH NOTIFY dataChanged)
    Q_PROPERTY(bool flipV READ flipV WRITE setFlipV NOTIFY dataChanged)
    Q_PROPERTY(bool lutEnabled READ lutEnabled WRITE setLutEnabled NOTIFY lutChanged)
    Q_PROPERTY(bool lutExists READ lutExists NOTIFY lutChanged)
    Q_PROPERTY(QString lutFileName READ lutFileName NOTIFY lutChanged)
    Q_PROPERTY(double forceAspectRatio READ forceAspectRatio WRITE setForceAspectRatio NOTIFY dataChanged)

public:
    explicit PreviewManager(QObject* parent = nullptr);
    ~PreviewManager() override;

    bool flipH() const { return m_flipH; }
    bool flipV() const { return m_flipV; }
    bool lutEnabled() const { return m_lutEnabled; }
    // A table file has been chosen; it stays so when the table is switched off.
    bool lutExists() const { return !m_lutPath.isEmpty(); }
    QString lutFileName() const;
    QString lutPath() const { return m_lutPath; }
    // Display aspect ratio forced on the preview; 0 for none.
    double forceAspectRatio() const { return m_forceAspectRatio; }
    // The table to show the picture through while it is switched on, else none.
    std::shared_ptr<LUTProcessor> lut() const;

    // Each writer signals only a change.
    void setFlipH(bool flip);
    void setFlipV(bool flip);
    void setLutEnabled(bool enabled);
    void setForceAspectRatio(double ratio);
    // Another table switches the table on.
    void setLut(std::shared_ptr<LUTProcessor> lut);

    static void registerQmlType(const QmlModule& module);

public slots:
    // An existing file other than the chosen one becomes the chosen one and switches the table
    // on; a path that is not an existing file is reported with lutFileDontSelected and kept out.
    void openLutPreviewFile(const QString& filename);
    // "16x9", "4x3", "0" for none; any other text forces 2.35.
    void updateAspectRatio(const QString& aspectRatio);

signals:
    void dataChanged();
    void lutChanged();
    void errorOpenLutFile();
    void lutFileDontSelected();

private:
    bool m_flipH = false;
    bool m_flipV = false;
    bool m_lutEnabled = false;
    double m_forceAspectRatio = 0;
    QString m_lutPath;
    std::shared_ptr<LUTProcessor> m_lut;
};

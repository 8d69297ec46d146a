#pragma once
// The audio sample-rate and bit-depth choices of a channel's recording, as the audio routing
// page lists them, and the current choice. Row 0 is 24-bit and row 1 16-bit audio, both at
// 48 kHz; machines whose cards record one fixed audio format offer no rows at all. The owning
// audio routing settings store the choice as {"currentBitDepth": 24} and refresh the list when
// the channel's audio input changes (reinit). GUI thread only.

#include <QAbstractListModel>
#include <QString>

class AudioFrequencyModel : public QAbstractListModel {
    Q_OBJECT
    // No range check: the list may offer fewer rows than an index stored earlier.
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY currentChanged)
    // The bit depth of the current row, 0 when the current index names no row.
    Q_PROPERTY(int currentBitDepth READ currentBitDepth WRITE setCurrentBitDepth NOTIFY currentChanged)

public:
    enum Role { FrequencyRole = Qt::UserRole + 1, BitDepthRole };

    // Whether this machine offers the choice (false on the machines whose cards fix the audio
    // format); the start-up code sets it once from the video devices, before any project.
    static void setChoicesOffered(bool offered);

    explicit AudioFrequencyModel(QObject* parent = nullptr);

    int current() const { return m_current; }
    void setCurrent(int index);
    int currentBitDepth() const;
    // Makes the first row of that bit depth current; a bit depth no row has changes nothing.
    void setCurrentBitDepth(int bitDepth);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    template <class V>
    void visitAttributes(V& v)
    {
        v.accessorAttribute(
            "currentBitDepth", [this] { return int32_t(currentBitDepth()); },
            [this](int32_t bitDepth) { setCurrentBitDepth(bitDepth); }, int32_t(currentBitDepth()));
    }

public slots:
    // "96kHz" above row 1, else "48kHz".
    QString currentFrequency() const;
    QString currentBitDepthStr() const { return QString::number(currentBitDepth()); }
    // After the audio input changed: the rows are shown again, and a current index past them
    // goes back to row 0.
    void reinit();

signals:
    void currentChanged();
    // Any change the project keeps.
    void settingsChanged();

private:
    int m_current = 0;
};

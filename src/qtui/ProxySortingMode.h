#pragma once
// The sorting chooser of a list page: it reads and drives the sort proxy the page's list is
// shown through. A column header shows itself as the sort key while its property (byName ...)
// is true, in the direction `desc` says; a tap re-sorts by it, or turns the order round when it
// already is the key. Without a sort proxy it reads false everywhere and ignores its slots.

#include <QObject>
#include <QPointer>

class SortControllerProxyModel;
struct QmlModule;

class ProxySortingMode : public QObject {
    Q_OBJECT
    // Any object; only a SortControllerProxyModel is driven.
    Q_PROPERTY(QObject* modelProxy READ modelProxy WRITE setModelProxy NOTIFY modelProxyChanged)
    Q_PROPERTY(bool desc READ desc NOTIFY optionsChanged)
    Q_PROPERTY(bool byName READ byName NOTIFY optionsChanged)
    Q_PROPERTY(bool byStart READ byStart NOTIFY optionsChanged)
    Q_PROPERTY(bool byDuration READ byDuration NOTIFY optionsChanged)
    Q_PROPERTY(bool byCodec READ byCodec NOTIFY optionsChanged)
    Q_PROPERTY(bool byWrapper READ byWrapper NOTIFY optionsChanged)
    Q_PROPERTY(bool byQuality READ byQuality NOTIFY optionsChanged)
    Q_PROPERTY(bool byResolution READ byResolution NOTIFY optionsChanged)
    Q_PROPERTY(bool byFrameRate READ byFrameRate NOTIFY optionsChanged)
    Q_PROPERTY(bool byAudio READ byAudio NOTIFY optionsChanged)
    Q_PROPERTY(bool byDateCreated READ byDateCreated NOTIFY optionsChanged)
    Q_PROPERTY(bool byDateModified READ byDateModified NOTIFY optionsChanged)
    Q_PROPERTY(bool byPPsF READ byPPsF NOTIFY optionsChanged)
    Q_PROPERTY(bool byDrop READ byDrop NOTIFY optionsChanged)

public:
    explicit ProxySortingMode(QObject* parent = nullptr);

    QObject* modelProxy() const { return m_object; }
    // Always reconnects and signals, even for the same object.
    void setModelProxy(QObject* model);
    bool desc() const;
    bool byName() const;
    bool byStart() const;
    bool byDuration() const;
    bool byCodec() const;
    bool byWrapper() const;
    bool byQuality() const;
    bool byResolution() const;
    bool byFrameRate() const;
    bool byAudio() const;
    bool byDateCreated() const;
    bool byDateModified() const;
    bool byPPsF() const;
    bool byDrop() const;

    static void registerQmlType(const QmlModule& module);

public slots:
    // Without an argument a key keeps the current order; with one it sorts descending when
    // `desc` is true.
    void sortByName();
    void sortByName(bool desc);
    void sortByStart();
    void sortByDuration();
    void sortByCodec();
    void sortByWrapper();
    void sortByQuality();
    void sortByResolution();
    void sortByFrameRate();
    void sortByAudio();
    void sortByDateCreated();
    void sortByDateCreated(bool desc);
    void sortByDateModified();
    void sortByDateModified(bool desc);
    void sortByPPsF();
    void sortByDrop();
    // Keeps the key and turns the order round.
    void changeOrder();

signals:
    void optionsChanged();
    void modelProxyChanged();

private:
    SortControllerProxyModel* sorter() const;
    bool sortedBy(int role) const;
    void sortBy(int role);
    void sortBy(int role, Qt::SortOrder order);

    QPointer<QObject> m_object;
};

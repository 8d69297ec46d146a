#pragma once
// The queue of capture units that wait for the operator to type a file name before their
// channel may record. The dialog shows the first waiting unit (`current`); when the last name
// is entered, every channel that waited is reloaded with the new names and recording starts on
// the last one reloaded, with its gang; when the operator cancels, the waiting channels lose
// the names typed so far and are reloaded without recording. GUI thread only.

#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

class CaptureManager;
class CaptureUnit;

// What the queue asks of a capture manager whose units waited; the side that builds the
// channels binds it (see reloadCaptureChannel for the reload steps).
class FilenameEntryChannels {
public:
    virtual ~FilenameEntryChannels() = default;
    // Forgets the names typed for every unit of the manager.
    virtual void clearManualFileNames(CaptureManager& manager) = 0;
    // Loads the manager's capture engine anew, so that it takes the names typed since.
    virtual void reload(CaptureManager& manager) = 0;
    // Starts recording on the manager; starting one member of a gang starts the gang.
    virtual void startRecord(CaptureManager& manager) = 0;
};

struct QmlModule;

class EnterFilenameHelper : public QObject {
    Q_OBJECT
    Q_PROPERTY(CaptureUnit* current READ current NOTIFY currentChanged)

public:
    explicit EnterFilenameHelper(QObject* parent = nullptr);
    ~EnterFilenameHelper() override;

    // Until they are bound, entering the last name or cancelling only empties the queue.
    void setChannels(std::unique_ptr<FilenameEntryChannels> channels);

    // The first waiting unit; null when none waits.
    CaptureUnit* current() const;
    // Queues `unit` (neither is owned; both outlive their stay here). The first unit of an
    // empty queue announces itself as current.
    void addUnit(CaptureUnit* unit, CaptureManager* manager);

    static void registerQmlType(const QmlModule& module);

public slots:
    // The name for `current`, kept as UTF-8. False, with nothing changed, when the queue is
    // empty or the name cannot stand as a file name (empty, a separator or "..").
    bool accept(const QString& name);
    void reject();

signals:
    void currentChanged();

private:
    std::unique_ptr<FilenameEntryChannels> m_channels;
    std::deque<CaptureUnit*> m_queue;
    // The managers whose recording waits, each once, in the order they first queued a unit.
    std::vector<CaptureManager*> m_managers;
};

#pragma once
// The target and state of a trim of the clip loaded for insert editing to its in and out
// points: in the clip itself, or into a new file. Never saved.

#include <QObject>
#include <QString>

class TrimSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY fileChanged)
    Q_PROPERTY(QString path READ path NOTIFY fileChanged)
    Q_PROPERTY(QString filePath READ filePath WRITE setFilePath NOTIFY fileChanged)
    Q_PROPERTY(bool newFile READ newFile WRITE setNewFile NOTIFY newFileChanged)
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool done READ done WRITE setDone NOTIFY doneChanged)

public:
    explicit TrimSettings(QObject* parent = nullptr);

    // The part of the trimmed target after its last "/" or "\", and the part before it.
    QString name() const;
    QString path() const;
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString& path);
    bool newFile() const { return m_newFile; }
    void setNewFile(bool newFile);
    QString error() const { return m_error; }
    void setError(const QString& error);
    double progress() const { return m_progress; }
    bool done() const { return m_done; }
    void setDone(bool done);

    // Before a trim into a new file: the target takes the source's extension and loses
    // trailing separators, without a signal. Nothing happens while there is no target.
    void setSourceFile(const QString& source);

public slots:
    void onProgressChanged(double progress);

signals:
    void fileChanged();
    void errorChanged();
    void progressChanged();
    void newFileChanged();
    void doneChanged();

private:
    QString m_filePath;
    bool m_newFile = false;
    QString m_error;
    double m_progress = 0;
    bool m_done = false;
};

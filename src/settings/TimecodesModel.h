#pragma once
// The programme parts of an encoder's DPP metadata: one row per part, its start timecode and
// its duration, both kept as the texts the user typed, with the running total of the
// durations. JSON form: [{"timecode": "10:00:00:00", "duration": "00:10:00:00"}, ...].

#include "settings/JsonContainers.h"

#include <QAbstractListModel>
#include <QString>

#include <vector>

struct TimecodeElement {
    QString timecode;
    QString duration;

    bool operator==(const TimecodeElement&) const = default;

    template <class V>
    void visitAttributes(V& v)
    {
        v.requiredAttribute("timecode", timecode);
        v.requiredAttribute("duration", duration);
    }
};

class TimecodesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString sum READ sum NOTIFY sumChanged)

public:
    static constexpr int TimecodeRole = Qt::UserRole + 1;
    static constexpr int DurationRole = Qt::UserRole + 2;

    explicit TimecodesModel(QObject* parent = nullptr);
    ~TimecodesModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Stores the text into an existing row but announces nothing and always answers false:
    // the pages edit rows through updateTimecode, which announces the change.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    // The durations added up at the timecode base, "00:00:00:00" while the base is unset.
    QString sum() const;
    // The timecode base of the channel input; -1 until the owning encoder sets it.
    void setTimebase(int timebase) { m_timebase = timebase; }
    const std::vector<TimecodeElement>& elements() const { return m_elements; }

    bool writeJson(QJsonValue& out, QStringList& errors) const;
    // Only a list read completely replaces the rows.
    bool readJson(const QJsonValue& in, QStringList& errors);

    // A row inserted before `index`, or appended when the index is -1 or past the end (any
    // other negative index appends too).
    Q_INVOKABLE void addElement(const QString& timecode, const QString& duration, int index = -1);
    Q_INVOKABLE void removeElement(int index);
    Q_INVOKABLE void updateTimecode(const QString& tc, const QString& duration, int index);
    Q_INVOKABLE int size() const { return int(m_elements.size()); }
    Q_INVOKABLE void clear();

signals:
    void sumChanged();

private:
    bool isRow(int index) const { return index >= 0 && index < size(); }

    std::vector<TimecodeElement> m_elements;
    int m_timebase = -1;
};

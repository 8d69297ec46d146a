/*
 * Holds a list of timecode and duration texts for a view and adds up the durations. Rows change
 * through addElement, removeElement, updateTimecode and clear, which tell the view about the
 * change and then announce a new sum. The sum is not stored but computed from the texts on each
 * call.
 */
#include "settings/TimecodesModel.h"

#include "utils/TessarayTimecode.h"

TimecodesModel::TimecodesModel(QObject* parent) : QAbstractListModel(parent) {}

TimecodesModel::~TimecodesModel() = default;

int TimecodesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : size();
}

QVariant TimecodesModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index.row()))
        return {};
    const TimecodeElement& element = m_elements[size_t(index.row())];
    if (role == TimecodeRole)
        return element.timecode;
    if (role == DurationRole)
        return element.duration;
    return {};
}

bool TimecodesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isRow(index.row()))
        return false;
    TimecodeElement& element = m_elements[size_t(index.row())];
    if (role == TimecodeRole)
        element.timecode = value.toString();
    else if (role == DurationRole)
        element.duration = value.toString();
    return false;
}

QHash<int, QByteArray> TimecodesModel::roleNames() const
{
    return {{TimecodeRole, "timecode"}, {DurationRole, "duration"}};
}

QString TimecodesModel::sum() const
{
    TessarayTimecode total(0, 0, 0, 0, false, 30);
    // Without a timebase the durations cannot be turned into frames, so the total stays at zero.
    if (m_timebase > 0) {
        for (const TimecodeElement& element : m_elements) {
            const TessarayTimecode duration(element.duration.toStdString(), m_timebase);
            const uint32_t count = duration.toFrames(m_timebase);
            if (count != 0)
                total.addFrames(count, m_timebase);
        }
    }
    return QString::fromStdString(total.toString());
}

bool TimecodesModel::writeJson(QJsonValue& out, QStringList& errors) const
{
    return writeJsonArray(out, m_elements, errors);
}

bool TimecodesModel::readJson(const QJsonValue& in, QStringList& errors)
{
    // Read into a local list first, so input that fails leaves the present rows alone.
    std::vector<TimecodeElement> read;
    if (!readRecordList(in, read, errors))
        return false;
    clear();
    for (const TimecodeElement& element : read)
        addElement(element.timecode, element.duration);
    return true;
}

void TimecodesModel::addElement(const QString& timecode, const QString& duration, int index)
{
    // An index that is no row appends. With three rows, index 1 inserts ahead of the second row
    // and -1 adds a fourth.
    const int row = isRow(index) ? index : size();
    // Qt requires the begin and end calls to enclose the change, with the row numbers given
    // beforehand.
    beginInsertRows({}, row, row);
    m_elements.insert(m_elements.begin() + row, TimecodeElement{timecode, duration});
    endInsertRows();
    emit sumChanged();
}

void TimecodesModel::removeElement(int index)
{
    if (isRow(index)) {
        beginRemoveRows({}, index, index);
        m_elements.erase(m_elements.begin() + index);
        endRemoveRows();
    }
    emit sumChanged();
}

void TimecodesModel::updateTimecode(const QString& tc, const QString& duration, int index)
{
    if (isRow(index))
        m_elements[size_t(index)] = TimecodeElement{tc, duration};
    const QModelIndex changed = isRow(index) ? this->index(index) : QModelIndex();
    emit dataChanged(changed, changed);
    emit sumChanged();
}

void TimecodesModel::clear()
{
    // An empty list has no valid range to announce, as the last row would be -1.
    if (!m_elements.empty()) {
        beginRemoveRows({}, 0, size() - 1);
        m_elements.clear();
        endRemoveRows();
    }
    emit sumChanged();
}

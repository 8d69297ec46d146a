#include "settings/DPPTimecodesSettings.h"

#include "settings/AtomicSave.h"
#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"

#include <QFile>

DPPTimecodesSettings::DPPTimecodesSettings(QObject* parent) : QObject(parent), m_model(new TimecodesModel(this)) {}

void DPPTimecodesSettings::setMaterialStart(const QString& value)
{
    storeAndNotify(this, m_materialStart, value, &DPPTimecodesSettings::materialStartChanged);
}

void DPPTimecodesSettings::setLineUpStart(const QString& value)
{
    storeAndNotify(this, m_lineUpStart, value, &DPPTimecodesSettings::lineUpStartChanged);
}

void DPPTimecodesSettings::setIdentifier(const QString& value)
{
    storeAndNotify(this, m_identifier, value, &DPPTimecodesSettings::identifierChanged);
}

void DPPTimecodesSettings::setFirstPartNumber(int value)
{
    storeAndNotify(this, m_firstPartNumber, value, &DPPTimecodesSettings::firstPartNumberChanged);
}

void DPPTimecodesSettings::undo()
{
    m_model->clear();
    for (const TimecodeElement& element : m_snapshot)
        m_model->addElement(element.timecode, element.duration);
}

QString DPPTimecodesSettings::firstTC() const
{
    return m_model->elements().empty() ? QString() : m_model->elements().front().timecode;
}

QString DPPTimecodesSettings::firstDuration() const
{
    return m_model->elements().empty() ? QString() : m_model->elements().front().duration;
}

void DPPTimecodesSettings::fileExport(const QString& path)
{
    QByteArray text;
    for (const TimecodeElement& element : m_model->elements())
        text += (element.timecode + QLatin1Char(';') + element.duration + QLatin1Char('\n')).toLocal8Bit();
    saveFileAtomically(path, text);
}

void DPPTimecodesSettings::fileImport(const QString& path)
{
    // Read in pieces of at most 23 characters, the length of one "HH:MM:SS:FF;HH:MM:SS:FF"
    // line, so such a line's break arrives as a piece of its own and is skipped.
    constexpr qint64 kPiece = 23;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    m_model->clear();
    for (;;) {
        const QByteArray piece = file.readLine(kPiece + 1);
        if (piece.isEmpty())
            break;
        const QStringList fields = QString::fromUtf8(piece).split(QLatin1Char(';'));
        if (fields.size() == 2)
            m_model->addElement(fields[0], fields[1]);
    }
}

void DPPTimecodesSettings::writeXml(pugi::xml_node element)
{
    m_snapshot.clear();
    xmlAddTextChild(element, "identifier", m_identifier.toStdString());
    xmlAddTextChild(element, "first_part_number", std::to_string(m_firstPartNumber));
    pugi::xml_node list = xmlAddChild(element, "timecode_list");
    for (const TimecodeElement& row : m_model->elements()) {
        pugi::xml_node item = xmlAddChild(list, "timecode_element");
        xmlAddTextChild(item, "timecode", row.timecode.toStdString());
        xmlAddTextChild(item, "duration", row.duration.toStdString());
        m_snapshot.push_back(row);
    }
}

void DPPTimecodesSettings::readXml(pugi::xml_node element)
{
    const QString identifier = xmlTrimmedQText(xmlChild(element, "identifier"));
    if (!identifier.isEmpty())
        m_identifier = identifier;
    m_firstPartNumber = xmlNumber(xmlChild(element, "first_part_number"));
    for (pugi::xml_node item : xmlChildren(xmlChild(element, "timecode_list"), "timecode_element")) {
        const TimecodeElement row{xmlTrimmedQText(xmlChild(item, "timecode")), xmlTrimmedQText(xmlChild(item, "duration"))};
        if (row.timecode.isEmpty() || row.duration.isEmpty())
            continue;
        m_model->addElement(row.timecode, row.duration);
        m_snapshot.push_back(row);
    }
}

#pragma once
// The timecodes of an encoder's DPP programme metadata: the ident clock start, the number of
// the first programme part and the list of parts. The list can be exchanged with other tools
// as a text file of "start;duration" lines, and the page that edits it can go back to the
// rows last saved or loaded (the snapshot).

#include "settings/JsonAttributes.h"
#include "settings/TimecodesModel.h"

#include <pugixml.hpp>

#include <QObject>
#include <QString>

class DPPTimecodesSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(TimecodesModel* timecodesModel READ timecodesModel CONSTANT)
    Q_PROPERTY(QString materialStart READ materialStart WRITE setMaterialStart NOTIFY materialStartChanged)
    Q_PROPERTY(QString lineUpStart READ lineUpStart WRITE setLineUpStart NOTIFY lineUpStartChanged)
    Q_PROPERTY(QString identifier READ identifier WRITE setIdentifier NOTIFY identifierChanged)
    Q_PROPERTY(int firstPartNumber READ firstPartNumber WRITE setFirstPartNumber NOTIFY firstPartNumberChanged)

public:
    explicit DPPTimecodesSettings(QObject* parent = nullptr);

    TimecodesModel* timecodesModel() const { return m_model; }
    QString materialStart() const { return m_materialStart; }
    void setMaterialStart(const QString& value);
    QString lineUpStart() const { return m_lineUpStart; }
    void setLineUpStart(const QString& value);
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& value);
    int firstPartNumber() const { return m_firstPartNumber; }
    void setFirstPartNumber(int value);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("identifier", m_identifier);
        v.propertyAttribute("firstPartNumber", m_firstPartNumber);
        // An encoder saved without programme parts has none: a missing list reads as empty
        // rather than failing the read of the whole project.
        v.attribute("timecodes", m_model, QJsonArray());
        m_snapshot = m_model->elements();
    }

    // Children of the "dpp_metadata" element. Reading adds rows after those already there.
    void writeXml(pugi::xml_node element);
    void readXml(pugi::xml_node element);

    Q_INVOKABLE void undo();
    Q_INVOKABLE QString firstTC() const;
    Q_INVOKABLE QString firstDuration() const;

public slots:
    // A file that cannot be opened changes nothing; lines that are not "start;duration" are
    // skipped. Exporting replaces the file in one step, so a failed save keeps the old one.
    void fileImport(const QString& path);
    void fileExport(const QString& path);

signals:
    void lineUpStartChanged();
    void identifierChanged();
    void firstPartNumberChanged();
    void materialStartChanged();

private:
    TimecodesModel* m_model;
    QString m_materialStart;
    QString m_lineUpStart;
    QString m_identifier = QStringLiteral("09:59:30:00");
    int m_firstPartNumber = 1;
    std::vector<TimecodeElement> m_snapshot;
};

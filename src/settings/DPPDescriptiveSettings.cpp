#include "settings/DPPDescriptiveSettings.h"

#include "settings/AtomicSave.h"
#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"
#include "utils/DppTables.h"

#include <QFile>

DPPDescriptiveSettings::DPPDescriptiveSettings(QObject* parent) : QObject(parent) {}

void DPPDescriptiveSettings::setCurrentShim(int index)
{
    if (m_currentShim == index)
        return;
    m_currentShim = index;
    const bool known = index >= 0 && index < shimModelSize();
    emit currentShimChanged(known ? m_shims[size_t(index)] : index);
}

QString DPPDescriptiveSettings::shimTypeName(int index) const
{
    if (index < 0 || index >= shimModelSize())
        return {};
    return QString::fromStdString(dppShimName(m_shims[size_t(index)]));
}

void DPPDescriptiveSettings::setSeriesTitle(const QString& value)
{
    storeAndNotify(this, m_seriesTitle, value, &DPPDescriptiveSettings::seriesTitleChanged);
}

void DPPDescriptiveSettings::setProgrammeTitle(const QString& value)
{
    storeAndNotify(this, m_programmeTitle, value, &DPPDescriptiveSettings::programmeTitleChanged);
}

void DPPDescriptiveSettings::setEpisodeTitle(const QString& value)
{
    storeAndNotify(this, m_episodeTitle, value, &DPPDescriptiveSettings::episodeTitleChanged);
}

void DPPDescriptiveSettings::setProductNumber(const QString& value)
{
    storeAndNotify(this, m_productNumber, value, &DPPDescriptiveSettings::productNumberChanged);
}

void DPPDescriptiveSettings::setSynopsis(const QString& value)
{
    storeAndNotify(this, m_synopsis, value, &DPPDescriptiveSettings::synopsisChanged);
}

void DPPDescriptiveSettings::setOriginator(const QString& value)
{
    storeAndNotify(this, m_originator, value, &DPPDescriptiveSettings::originatorChanged);
}

void DPPDescriptiveSettings::setCopyrightYear(int value)
{
    storeAndNotify(this, m_copyrightYear, value, &DPPDescriptiveSettings::copyrightYearChanged);
}

void DPPDescriptiveSettings::setOtherIdentifier(const QString& value)
{
    storeAndNotify(this, m_otherIdentifier, value, &DPPDescriptiveSettings::otherIdentifierChanged);
}

void DPPDescriptiveSettings::setType(const QString& value)
{
    storeAndNotify(this, m_type, value, &DPPDescriptiveSettings::typeChanged);
}

void DPPDescriptiveSettings::setGenre(const QString& value)
{
    storeAndNotify(this, m_genre, value, &DPPDescriptiveSettings::genreChanged);
}

void DPPDescriptiveSettings::setDistributor(const QString& value)
{
    storeAndNotify(this, m_distributor, value, &DPPDescriptiveSettings::distributorChanged);
}

std::array<DPPDescriptiveSettings::Field, 11> DPPDescriptiveSettings::fields()
{
    return {{{"series_title", &m_seriesTitle, nullptr},
             {"programme_title", &m_programmeTitle, nullptr},
             {"episode_title", &m_episodeTitle, nullptr},
             {"product_number", &m_productNumber, nullptr},
             {"synopsis", &m_synopsis, nullptr},
             {"originator", &m_originator, nullptr},
             {"copyright_year", nullptr, &m_copyrightYear},
             {"other_identifier", &m_otherIdentifier, nullptr},
             {"type", &m_type, nullptr},
             {"genre", &m_genre, nullptr},
             {"distributor", &m_distributor, nullptr}}};
}

void DPPDescriptiveSettings::fileExport(const QString& path)
{
    QByteArray text;
    for (const Field& field : fields())
        text += ((field.text ? *field.text : QString::number(*field.number)) + QLatin1Char('\n')).toLocal8Bit();
    saveFileAtomically(path, text);
}

void DPPDescriptiveSettings::fileImport(const QString& path)
{
    constexpr qint64 kLongestLine = 499;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    for (const Field& field : fields()) {
        const QByteArray line = file.readLine(kLongestLine + 1);
        if (line.isEmpty())
            break;
        // Files written elsewhere may end their lines with a carriage return too.
        QString text = QString::fromUtf8(line);
        text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        if (field.text)
            *field.text = text;
        else
            *field.number = text.trimmed().toInt();
    }
}

void DPPDescriptiveSettings::writeXml(pugi::xml_node element)
{
    xmlAddTextChild(element, "current_shim", std::to_string(m_currentShim));
    for (const Field& field : fields())
        xmlAddTextChild(element, field.xmlName, field.text ? field.text->toStdString() : std::to_string(*field.number));
}

void DPPDescriptiveSettings::readXml(pugi::xml_node element)
{
    m_currentShim = xmlNumber(xmlChild(element, "current_shim"));
    for (const Field& field : fields()) {
        const pugi::xml_node child = xmlChild(element, field.xmlName);
        if (!child)
            continue;
        if (field.text)
            *field.text = xmlTrimmedQText(child);
        else
            *field.number = xmlNumber(child);
    }
}

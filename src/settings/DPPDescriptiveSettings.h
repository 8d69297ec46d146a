#pragma once
// The descriptive part of an encoder's DPP programme metadata: titles, production number,
// synopsis, originator, copyright year, other identifier, type, genre and distributor, and
// the shim (the metadata profile the file follows), whose change the container passes on to
// the parts whose values the shim fixes. The eleven texts can be exchanged with other tools
// as a text file of one field per line.

#include "settings/JsonAttributes.h"

#include <pugixml.hpp>

#include <QObject>
#include <QString>

#include <array>
#include <vector>

class DPPDescriptiveSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentShim READ currentShim WRITE setCurrentShim NOTIFY currentShimChanged)
    Q_PROPERTY(QString currentShimName READ currentShimName NOTIFY currentShimChanged)
    Q_PROPERTY(QString seriesTitle READ seriesTitle WRITE setSeriesTitle NOTIFY seriesTitleChanged)
    Q_PROPERTY(QString programmeTitle READ programmeTitle WRITE setProgrammeTitle NOTIFY programmeTitleChanged)
    Q_PROPERTY(QString episodeTitle READ episodeTitle WRITE setEpisodeTitle NOTIFY episodeTitleChanged)
    Q_PROPERTY(QString productNumber READ productNumber WRITE setProductNumber NOTIFY productNumberChanged)
    Q_PROPERTY(QString synopsis READ synopsis WRITE setSynopsis NOTIFY synopsisChanged)
    Q_PROPERTY(QString originator READ originator WRITE setOriginator NOTIFY originatorChanged)
    Q_PROPERTY(int copyrightYear READ copyrightYear WRITE setCopyrightYear NOTIFY copyrightYearChanged)
    Q_PROPERTY(QString otherIdentifier READ otherIdentifier WRITE setOtherIdentifier NOTIFY otherIdentifierChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QString genre READ genre WRITE setGenre NOTIFY genreChanged)
    Q_PROPERTY(QString distributor READ distributor WRITE setDistributor NOTIFY distributorChanged)

public:
    explicit DPPDescriptiveSettings(QObject* parent = nullptr);

    int currentShim() const { return m_currentShim; }
    // Announces the shim code at the new index.
    void setCurrentShim(int index);
    QString currentShimName() const { return shimTypeName(m_currentShim); }
    QString seriesTitle() const { return m_seriesTitle; }
    void setSeriesTitle(const QString& value);
    QString programmeTitle() const { return m_programmeTitle; }
    void setProgrammeTitle(const QString& value);
    QString episodeTitle() const { return m_episodeTitle; }
    void setEpisodeTitle(const QString& value);
    QString productNumber() const { return m_productNumber; }
    void setProductNumber(const QString& value);
    QString synopsis() const { return m_synopsis; }
    void setSynopsis(const QString& value);
    QString originator() const { return m_originator; }
    void setOriginator(const QString& value);
    int copyrightYear() const { return m_copyrightYear; }
    void setCopyrightYear(int value);
    QString otherIdentifier() const { return m_otherIdentifier; }
    void setOtherIdentifier(const QString& value);
    QString type() const { return m_type; }
    void setType(const QString& value);
    QString genre() const { return m_genre; }
    void setGenre(const QString& value);
    QString distributor() const { return m_distributor; }
    void setDistributor(const QString& value);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("currentShim", m_currentShim);
        v.propertyAttribute("seriesTitle", m_seriesTitle);
        v.propertyAttribute("programmeTitle", m_programmeTitle);
        v.propertyAttribute("episodeTitle", m_episodeTitle);
        v.propertyAttribute("productNumber", m_productNumber);
        v.propertyAttribute("synopsis", m_synopsis);
        v.propertyAttribute("originator", m_originator);
        v.propertyAttribute("copyrightYear", m_copyrightYear);
        v.propertyAttribute("otherIdentifier", m_otherIdentifier);
        v.propertyAttribute("type", m_type);
        v.propertyAttribute("genre", m_genre);
        v.propertyAttribute("distributor", m_distributor);
    }

    // Children of the "dpp_metadata" element; reading stores without signals and without
    // passing the shim on.
    void writeXml(pugi::xml_node element);
    void readXml(pugi::xml_node element);

public slots:
    // The name of the shim at `index` of the shim list; empty outside the list.
    QString shimTypeName(int index) const;
    int shimModelSize() const { return int(m_shims.size()); }
    bool isShimDppProduction() const { return m_currentShim == 1; }
    // A file that cannot be opened changes nothing; fields whose lines are missing at the end
    // of a short file keep their values. Reading stores without signals. Exporting replaces
    // the file in one step, so a failed save keeps the old one.
    void fileImport(const QString& path);
    void fileExport(const QString& path);

signals:
    void currentShimChanged(int newShim);
    void seriesTitleChanged();
    void programmeTitleChanged();
    void episodeTitleChanged();
    void productNumberChanged();
    void synopsisChanged();
    void originatorChanged();
    void copyrightYearChanged();
    void otherIdentifierChanged();
    void typeChanged();
    void genreChanged();
    void distributorChanged();

private:
    // The eleven fields of the text file and of the XML form, in their order; the copyright
    // year is the one number.
    struct Field {
        const char* xmlName;
        QString* text;
        int* number;
    };
    std::array<Field, 11> fields();

    std::vector<int> m_shims{0, 1};
    int m_currentShim = 0;
    QString m_seriesTitle = QStringLiteral("Series Title");
    QString m_programmeTitle = QStringLiteral("Programme Title");
    QString m_episodeTitle = QStringLiteral("Episode Title");
    QString m_productNumber = QStringLiteral("Production Number");
    QString m_synopsis = QStringLiteral("Synopsis");
    QString m_originator = QStringLiteral("Originator");
    int m_copyrightYear = 2014;
    QString m_otherIdentifier;
    QString m_type;
    QString m_genre;
    QString m_distributor;
};

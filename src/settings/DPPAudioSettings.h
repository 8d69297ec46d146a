#pragma once
// The audio part of an encoder's DPP programme metadata: the EBU track layout, the audio
// description type the layout allows, the loudness standard, up to three languages (the
// second and third only for layouts that carry them) and a free comment. The layouts offered
// depend on the number of audio channels the encoder writes (TrackLayoutModel).

#include "settings/JsonAttributes.h"

#include <pugixml.hpp>

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

// The track layouts that fit a channel count: code (role 257) and label (role 258).
class TrackLayoutModel : public QAbstractListModel {
public:
    static constexpr int IndexRole = Qt::UserRole + 1;
    static constexpr int NameRole = Qt::UserRole + 2;

    explicit TrackLayoutModel(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Four channels carry the stereo layouts 0 to 2, any other count the 5.1 layouts 3 to 6.
    void fill(int audioChannelsCount);
    const std::vector<int>& layouts() const { return m_layouts; }

private:
    std::vector<int> m_layouts;
};

class DPPAudioSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList audioDescriptions READ audioDescriptions WRITE setAudioDescriptions NOTIFY audioDescriptionsChanged)
    Q_PROPERTY(int trackLayout READ trackLayout WRITE setTrackLayout NOTIFY trackLayoutChanged)
    Q_PROPERTY(QString trackLayoutStr READ trackLayoutStr WRITE setTrackLayoutStr NOTIFY trackLayoutChanged)
    Q_PROPERTY(QString audioDescription READ audioDescription WRITE setAudioDescription NOTIFY audioDescriptionChanged)
    Q_PROPERTY(int loudnessStandard READ loudnessStandard WRITE setLoudnessStandard NOTIFY loudnessStandardChanged)
    Q_PROPERTY(int primaryLanguage READ primaryLanguage WRITE setPrimaryLanguage NOTIFY primaryLanguageChanged)
    Q_PROPERTY(int secondaryLanguage READ secondaryLanguage WRITE setSecondaryLanguage NOTIFY secondaryLanguageChanged)
    Q_PROPERTY(int tertiaryLanguage READ tertiaryLanguage WRITE setTertiaryLanguage NOTIFY tertiaryLanguageChanged)
    Q_PROPERTY(bool supportSeconadaryLanguage READ supportSeconadaryLanguage WRITE setSupportSeconadaryLanguage NOTIFY supportSeconadaryLanguageChanged)
    Q_PROPERTY(bool supportTertiaryLanguage READ supportTertiaryLanguage WRITE setSupportTertiaryLanguage NOTIFY supportTertiaryLanguageChanged)
    Q_PROPERTY(QString audioComment READ audioComment WRITE setAudioComment NOTIFY audioCommentChanged)

public:
    explicit DPPAudioSettings(QObject* parent = nullptr);

    QStringList audioDescriptions() const { return m_audioDescriptions; }
    void setAudioDescriptions(const QStringList&) {} // follows the layout
    int trackLayout() const { return m_trackLayout; }
    void setTrackLayout(int value);
    QString trackLayoutStr() const;
    void setTrackLayoutStr(const QString&) {} // follows the layout
    QString audioDescription() const;
    // "ad mix" and "control data\nnarration" exactly; any other text means none.
    void setAudioDescription(const QString& text);
    int audioDescriptionCode() const { return m_audioDescription; }
    int loudnessStandard() const { return m_loudnessStandard; }
    void setLoudnessStandard(int value);
    int primaryLanguage() const { return m_primaryLanguage; }
    void setPrimaryLanguage(int value);
    // -1 unless the layout carries the language; a write is dropped while it does not.
    int secondaryLanguage() const { return supportSeconadaryLanguage() ? m_secondaryLanguage : -1; }
    void setSecondaryLanguage(int value);
    int tertiaryLanguage() const { return supportTertiaryLanguage() ? m_tertiaryLanguage : -1; }
    void setTertiaryLanguage(int value);
    bool supportSeconadaryLanguage() const { return m_trackLayout == 5 || m_trackLayout == 6; }
    void setSupportSeconadaryLanguage(bool) {} // follows the layout
    bool supportTertiaryLanguage() const { return m_trackLayout == 6; }
    void setSupportTertiaryLanguage(bool) {} // follows the layout
    QString audioComment() const { return m_audioComment; }
    void setAudioComment(const QString& value);

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("audioComment", m_audioComment);
        v.propertyAttribute("trackLayout", m_trackLayout);
        v.propertyAttribute("audioDescription", m_audioDescriptions.value(0));
        v.propertyAttribute("loudnessStandard", m_loudnessStandard);
        v.propertyAttribute("primaryLanguage", m_primaryLanguage);
        v.propertyAttribute("secondaryLanguage", m_secondaryLanguage);
        v.propertyAttribute("tertiaryLanguage", m_tertiaryLanguage);
    }

    // Children of the "dpp_metadata" element; reading stores the numbers as found, without
    // the layout rule and without signals. The comment has no XML form.
    void writeXml(pugi::xml_node element) const;
    void readXml(pugi::xml_node element);

    // Refills the layouts for the channel count, moves the layout to the first offered one
    // when the current one is not offered, and answers the model (owned by this object).
    Q_INVOKABLE QObject* tractLayoutModel(int audioChannelsCount);

public slots:
    void onShimChanged(int shim);

signals:
    void audioDescriptionsChanged();
    void trackLayoutChanged();
    void audioDescriptionChanged();
    void loudnessStandardChanged();
    void primaryLanguageChanged();
    void secondaryLanguageChanged();
    void tertiaryLanguageChanged();
    void supportSeconadaryLanguageChanged();
    void supportTertiaryLanguageChanged();
    void audioCommentChanged();

private:
    void storeTrackLayout(int value);
    void rebuildAudioDescriptions();

    TrackLayoutModel* m_layoutModel;
    QStringList m_audioDescriptions;
    int m_trackLayout = 0;
    int m_audioDescription = 0;
    int m_loudnessStandard = 1;
    int m_primaryLanguage = 0;
    int m_secondaryLanguage = 0;
    int m_tertiaryLanguage = 0;
    QString m_audioComment;
};

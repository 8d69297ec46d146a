#pragma once
// The video part of an encoder's DPP programme metadata: picture aspect ratio, the active
// format description offered for it, 3D type, product placement, the photosensitive-epilepsy
// test result with the tester's manufacturer and model, and free comments. The shim "DPP
// PRODUCTION1.0" fixes the test result to "not tested".

#include "settings/JsonAttributes.h"

#include <pugixml.hpp>

#include <QObject>
#include <QString>
#include <QStringList>

class DPPVideoSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(int pictureRatio READ pictureRatio WRITE setPictureRatio NOTIFY pictureRatioChanged)
    Q_PROPERTY(QString pictureRatioStr READ pictureRatioStr WRITE setPictureRatioStr NOTIFY pictureRatioStrChanged)
    Q_PROPERTY(int AFD READ AFD WRITE setAFD NOTIFY AFDChanged)
    Q_PROPERTY(int video3D READ video3D WRITE setVideo3D NOTIFY video3DChanged)
    Q_PROPERTY(bool productPlacement READ productPlacement WRITE setProductPlacement NOTIFY productPlacementChanged)
    Q_PROPERTY(int PSE READ PSE WRITE setPSE NOTIFY PSEChanged)
    Q_PROPERTY(QString manufacturer READ manufacturer WRITE setManufacturer NOTIFY manufacturerChanged)
    Q_PROPERTY(QString videoComments READ videoComments WRITE setVideoComments NOTIFY videoCommentsChanged)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QStringList pictureRatioModel READ pictureRatioModel CONSTANT)
    Q_PROPERTY(QStringList afdModel READ afdModel WRITE setAfdModel NOTIFY afdModelChanged)

public:
    static constexpr int kNotTested = 2;

    explicit DPPVideoSettings(QObject* parent = nullptr);

    int pictureRatio() const { return m_pictureRatio; }
    void setPictureRatio(int value);
    QString pictureRatioStr() const;
    void setPictureRatioStr(const QString&) {} // follows the ratio
    int AFD() const { return m_afd; }
    void setAFD(int value);
    int video3D() const { return m_video3D; }
    void setVideo3D(int value);
    bool productPlacement() const { return m_productPlacement; }
    void setProductPlacement(bool value);
    int PSE() const { return m_pse; }
    void setPSE(int value);
    QString manufacturer() const { return m_manufacturer; }
    void setManufacturer(const QString& value);
    QString videoComments() const { return m_videoComments; }
    void setVideoComments(const QString& value);
    QString model() const { return m_model; }
    void setModel(const QString& value);
    QStringList pictureRatioModel() const { return m_pictureRatioModel; }
    QStringList afdModel() const { return m_afdModel; }
    void setAfdModel(const QStringList&) {} // follows the ratio

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("pictureRatio", 0);
        v.propertyAttribute("AFD", 0);
        v.propertyAttribute("video3D", 0);
        v.propertyAttribute("productPlacement", m_productPlacement);
        v.propertyAttribute("PSE", kNotTested);
        v.propertyAttribute("manufacturer", kNotApplicable);
        v.propertyAttribute("model", kNotApplicable);
        v.propertyAttribute("videoComments", m_videoComments);
    }

    // Children of the "dpp_metadata" element; reading stores without signals but the AFD list.
    void writeXml(pugi::xml_node element) const;
    void readXml(pugi::xml_node element);

    // What the pages store for a tester left unnamed.
    static constexpr const char* kNotApplicable = "N\\A";

public slots:
    void onShimChanged(int shim);

signals:
    void pictureRatioChanged();
    void AFDChanged();
    void video3DChanged();
    void productPlacementChanged();
    void PSEChanged();
    void manufacturerChanged();
    void pictureRatioStrChanged();
    void afdModelChanged();
    void videoCommentsChanged();
    void modelChanged();

private:
    void rebuildAfdModel();

    int m_pictureRatio = 0;
    int m_afd = 0;
    int m_video3D = 0;
    bool m_productPlacement = false;
    int m_pse = 0;
    QString m_manufacturer = QString::fromLatin1(kNotApplicable);
    QString m_videoComments;
    QString m_model = QString::fromLatin1(kNotApplicable);
    QStringList m_pictureRatioModel;
    QStringList m_afdModel;
};

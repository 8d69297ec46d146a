#include "settings/DPPVideoSettings.h"

#include "settings/StoreAndNotify.h"
#include "settings/XmlNodes.h"
#include "utils/DppTables.h"

namespace {

constexpr int kRatioCount = 7;

} // namespace

DPPVideoSettings::DPPVideoSettings(QObject* parent) : QObject(parent)
{
    for (int ratio = 0; ratio < kRatioCount; ++ratio)
        m_pictureRatioModel << QString::fromStdString(dppAspectRatioToString(ratio));
    rebuildAfdModel();
}

void DPPVideoSettings::setPictureRatio(int value)
{
    if (m_pictureRatio == value)
        return;
    m_pictureRatio = value;
    emit pictureRatioChanged();
    emit pictureRatioStrChanged();
    rebuildAfdModel();
}

QString DPPVideoSettings::pictureRatioStr() const
{
    return QString::fromStdString(dppAspectRatioToString(m_pictureRatio));
}

void DPPVideoSettings::setAFD(int value)
{
    storeAndNotify(this, m_afd, value, &DPPVideoSettings::AFDChanged);
}

void DPPVideoSettings::setVideo3D(int value)
{
    storeAndNotify(this, m_video3D, value, &DPPVideoSettings::video3DChanged);
}

void DPPVideoSettings::setProductPlacement(bool value)
{
    storeAndNotify(this, m_productPlacement, value, &DPPVideoSettings::productPlacementChanged);
}

void DPPVideoSettings::setPSE(int value)
{
    storeAndNotify(this, m_pse, value, &DPPVideoSettings::PSEChanged);
}

void DPPVideoSettings::setManufacturer(const QString& value)
{
    storeAndNotify(this, m_manufacturer, value, &DPPVideoSettings::manufacturerChanged);
}

void DPPVideoSettings::setVideoComments(const QString& value)
{
    storeAndNotify(this, m_videoComments, value, &DPPVideoSettings::videoCommentsChanged);
}

void DPPVideoSettings::setModel(const QString& value)
{
    storeAndNotify(this, m_model, value, &DPPVideoSettings::modelChanged);
}

void DPPVideoSettings::onShimChanged(int shim)
{
    if (shim == 1)
        setPSE(kNotTested);
}

void DPPVideoSettings::rebuildAfdModel()
{
    // The AFD codes that describe the ratio's picture inside a 16:9 frame.
    if (m_pictureRatio == 0)
        m_afdModel = QStringList{QStringLiteral("10"), QStringLiteral("14")};
    else if (m_pictureRatio >= 1 && m_pictureRatio <= 3)
        m_afdModel = QStringList{QStringLiteral("9")};
    else
        m_afdModel = QStringList{QStringLiteral("10")};
    emit afdModelChanged();
}

void DPPVideoSettings::writeXml(pugi::xml_node element) const
{
    xmlAddTextChild(element, "picture_ratio", std::to_string(m_pictureRatio));
    xmlAddTextChild(element, "afd", std::to_string(m_afd));
    xmlAddTextChild(element, "video_3D", std::to_string(m_video3D));
    xmlAddTextChild(element, "video_product_placement", m_productPlacement ? "yes" : "no");
    xmlAddTextChild(element, "PSE", std::to_string(m_pse));
    xmlAddTextChild(element, "manufacturer", m_manufacturer.toStdString());
    xmlAddTextChild(element, "model", m_model.toStdString());
    xmlAddTextChild(element, "video_comments", m_videoComments.toStdString());
}

void DPPVideoSettings::readXml(pugi::xml_node element)
{
    m_pictureRatio = xmlNumber(xmlChild(element, "picture_ratio"));
    rebuildAfdModel();
    m_afd = xmlNumber(xmlChild(element, "afd"));
    m_video3D = xmlNumber(xmlChild(element, "video_3D"));
    if (const pugi::xml_node placement = xmlChild(element, "video_product_placement"))
        m_productPlacement = xmlTrimmedText(placement) == "yes";
    const pugi::xml_node pse = xmlChild(element, "PSE");
    m_pse = pse ? xmlNumber(pse) : kNotTested;
    const pugi::xml_node manufacturer = xmlChild(element, "manufacturer");
    m_manufacturer = manufacturer ? xmlTrimmedQText(manufacturer) : QString::fromLatin1(kNotApplicable);
    const pugi::xml_node model = xmlChild(element, "model");
    m_model = model ? xmlTrimmedQText(model) : QString::fromLatin1(kNotApplicable);
    if (const pugi::xml_node comments = xmlChild(element, "video_comments"))
        m_videoComments = xmlTrimmedQText(comments);
}

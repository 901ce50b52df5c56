/*
 * Holds the visibility flags and the focused band for the curve widgets, announces changes by
 * signal and writes the flags back to the settings.
 */
#include "curvemanager.h"

#include "configmanger.h"

CurveManager::CurveManager(QObject* parent)
    : QObject(parent)
    , m_curveVisible(ConfigManger::instance()->curveVisibility())
{
    // A shorter list from the settings is filled up with hidden curves, so that indexes 0..15
    // exist.
    while (m_curveVisible.size() < ChannelCount)
        m_curveVisible << false;
}

CurveManager* CurveManager::instance()
{
    static CurveManager* s_instance = new CurveManager;
    return s_instance;
}

void CurveManager::setCurveVisible(int index, bool visible)
{
    if (index < 0 || index >= m_curveVisible.size())
        return;
    m_curveVisible[index] = visible;
    emit curvesVisableChanged(m_curveVisible);
    ConfigManger::instance()->setCurveVisibility(m_curveVisible);
}

void CurveManager::setFocusId(int id)
{
    if (id == m_focusId)
        return;
    m_focusId = id;
    emit focusIdChanged(id);
}

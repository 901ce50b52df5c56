#pragma once

#include <QList>
#include <QObject>

// Shared state of the curve view: which channels' curves are shown (kept in the settings) and
// which band has the focus across the EQ widgets.
class CurveManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int ChannelCount = 16;

    // Loads the visibility of the 16 curves from the settings.
    explicit CurveManager(QObject* parent = nullptr);

    // The shared instance, created without a parent on first use.
    static CurveManager* instance();

    QList<bool> curveVisible() const { return m_curveVisible; }
    // Ignored for an index outside 0..15. Otherwise stores the flag, emits the whole list and
    // writes all 16 flags to the settings.
    void setCurveVisible(int index, bool visible);

    // Band with the focus: 0..32, or -1 when a press hit no handle. Starts at 0.
    int focusId() const { return m_focusId; }
    void setFocusId(int id);

signals:
    void curvesVisableChanged(QList<bool> visible);
    void focusIdChanged(int id);

private:
    QList<bool> m_curveVisible;
    int m_focusId = 0;
};

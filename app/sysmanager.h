#pragma once

#include <QFont>
#include <QObject>

// The root object: builds every long-lived object of the program in a fixed order and
// keeps the window-scaling ratios. It is a child of the application object and lives
// until the event loop ends.
class SysManager : public QObject
{
    Q_OBJECT
public:
    explicit SysManager(QObject* parent = nullptr);
    ~SysManager() override;

    static SysManager* instance();

    // Ratios of the main window to its 1450 x 890 design size; emits windowRatioChanged()
    // once when any of them changed.
    void setWindowRatio(double x, double y, double m);
    double ratioX() const;
    double ratioY() const;
    double ratioM() const;

    QFont font() const;

signals:
    void windowRatioChanged();

private:
    void loadStyleSheets();
    void setupBaseFont();
};

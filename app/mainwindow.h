#pragma once

#include <QWidget>

// The program's one window. Every resize hands the window-scaling ratios to SysManager.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // Created on the first request, under a process-wide lock.
    static MainWindow* instance();
    static void destroy();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
};

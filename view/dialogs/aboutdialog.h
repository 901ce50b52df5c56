#pragma once

#include "dialogcontent.h"

class QLabel;
class QPushButton;

// The device's version line, the program's version and "OK". The device line follows the
// current device: connect and disconnect, a change of the current device, the arrival of its
// model name and every completed parameter load. At most one is open at a time (see open()).
class AboutDialog : public DialogContent
{
    Q_OBJECT
public:
    // The program's version as the dialog shows it.
    static const char* const ProgramVersion;

    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    // The dialog on screen, or nullptr. One that has been closed and waits for its deletion
    // does not count.
    static AboutDialog* instance();
    // Builds and shows the dialog in its frame (non-blocking), unless one is open already.
    // Returns the one shown.
    static AboutDialog* open();

    QSize contentSize() const override;

    QString deviceText() const;
    QString programText() const;
    QPushButton* okButton() const { return m_okBtn; }

public slots:
    void doOkBtnClicked();
    void updateVersion();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_devVersion;
    QLabel* m_pcVersion;
    QPushButton* m_okBtn;
};

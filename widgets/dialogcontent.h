#pragma once

#include <QFrame>
#include <QSize>

class Dialog;

// The inside of one of the program's dialogs. The frame (Dialog) around it draws the
// title strip and the close button; the content decides whether a close is allowed at
// the moment and which result code a close carries.
//
// Result codes of the program (not QDialog::Accepted/Rejected):
//   0  "OK" of a question box, "OK" of the About dialog
//   1  "Cancel", the title close button, Escape, a closed notice box
//   2  first option of the choice box
//   3  second option of the choice box
class DialogContent : public QFrame
{
    Q_OBJECT
public:
    enum Result
    {
        ResultOk = 0,
        ResultCancel = 1,
        ResultOption1 = 2,
        ResultOption2 = 3,
    };

    explicit DialogContent(QWidget* parent = nullptr);

    // Whether a close request is honoured now; the frame shows its close button exactly
    // when this is true. Emit stateChanged() when the answer changes.
    virtual bool canClose() const;
    // The design size of the whole dialog (title strip included) for a 1450 x 890 main
    // window; the frame scales it by the window ratios.
    virtual QSize contentSize() const;

    // The frame this content is shown in, or nullptr before it is put into one.
    Dialog* frame() const;

signals:
    // Ask the frame to close with the given result code.
    void closeRequest(int result);
    // canClose() may have changed.
    void stateChanged();
};

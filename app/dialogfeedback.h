#pragma once

#include "devicefeedback.h"

// The device layer's notices and questions in the program's own boxes: notices and progress
// in the shared notice box, questions in the question box, the firmware file in the file
// dialog (both through the installed user prompts).
class DialogFeedback : public DeviceFeedback
{
public:
    void showNotice(const QString& text, const QString& title, bool withButton) override;
    void showNoticeWithAction(const QString& text, const QString& actionText,
                              std::function<void()> action) override;
    void closeNotice() override;
    void closeNoticeAfter(int ms) override;
    bool ask(const QString& text) override;
    QString openFileName(const QString& caption, const QString& dir,
                         const QString& filter) override;
};

/*
 * Gives dialog contents their defaults, closable at any time and sized as they stand, and finds
 * their frame.
 */
#include "dialogcontent.h"

#include "dialog.h"

DialogContent::DialogContent(QWidget* parent)
    : QFrame(parent)
{
}

bool DialogContent::canClose() const
{
    return true;
}

QSize DialogContent::contentSize() const
{
    return size();
}

Dialog* DialogContent::frame() const
{
    return qobject_cast<Dialog*>(parentWidget());
}

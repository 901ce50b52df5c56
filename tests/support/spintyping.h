#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QtTest>

// Typing into spin boxes the way a user does: select everything, type, and optionally
// press Return.

inline QLineEdit* editOf(QAbstractSpinBox* box)
{
    return box->findChild<QLineEdit*>();
}

inline void replaceText(QAbstractSpinBox* box, const QString& typed)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, typed);
}

inline void typeAndCommit(QAbstractSpinBox* box, const QString& typed)
{
    replaceText(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
}

// Gives the box the focus, replaces its text by typing and commits it with Return.
inline void typeInto(QAbstractSpinBox* box, const QString& typed)
{
    box->setFocus();
    typeAndCommit(box, typed);
}

#pragma once

// Opens every dialog of the program at once over a started window, as its buttons, menus and
// flows do: Scene, Noise Gate, Sub Setup, Sub Mix, About, Automatic EQ (over a synthetic
// measurement of output 1), What changed and Speaker distances, and with measure also the
// Measure dialog. Only the tests that link the application layer include it.

#include "abcompare.h"
#include "aboutdialog.h"
#include "configmanger.h"
#include "delaypanel.h"
#include "dialog.h"
#include "eqmeasureflows.h"
#include "mainwindow.h"
#include "measuredialog.h"
#include "measurementstore.h"
#include "menubar.h"
#include "syntheticresponse.h"
#include "whatchangeddialog.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

// The dialog frames on screen.
inline QList<Dialog*> shownDialogFrames()
{
    QList<Dialog*> frames;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<Dialog*>(w); frame && frame->isVisible())
            frames << frame;
    return frames;
}

// root: the application's root object, which holds the A/B comparison. Leaves the delay page
// shown and the debug mode on (the caller ends it); returns the frames on screen.
inline QList<Dialog*> openEveryDialog(QObject* root, bool measure = false)
{
    MainWindow* window = MainWindow::instance();
    MenuBar* menu = window->menuBar();
    // The Sub Mix dialog is offered in the debug mode.
    ConfigManger::instance()->setDebugMode(true);
    QTest::mouseClick(menu->pageButton(0), Qt::LeftButton);
    for (QPushButton* b :
         {menu->sceneButton(), menu->noiseButton(), menu->subSetButton(), menu->subButton()})
        QTest::mouseClick(b, Qt::LeftButton);
    AboutDialog::open();
    // The automatic EQ needs a measurement of the selected output.
    MeasurementStore::instance()->setMeasurement(
        0, synthetic::response(82.0, {{90, 6, 3}, {5000, 5, 4}}), QStringLiteral("m.frd"));
    EqMeasureFlows::autoEq();
    if (auto* compare = root->findChild<AbCompare*>())
        WhatChangedDialog::open(compare);
    if (measure)
        MeasureDialog::open();
    QTest::mouseClick(menu->pageButton(2), Qt::LeftButton);
    QTest::mouseClick(DelayPanel::instance()->distancesButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    return shownDialogFrames();
}

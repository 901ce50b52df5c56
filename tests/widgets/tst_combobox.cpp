// ComboBox and its LineEdit: the label-like look, opening the list, the popup switch, the
// selection marker and the wheel.

#include "combobox.h"
#include "lineedit.h"
#include "mousewheeleater.h"
#include "wheelturn.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QtTest>

#include <memory>

class tst_ComboBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void construction();
    void lineEditCoversBox_data();
    void lineEditCoversBox();
    void markerGeometry_data();
    void markerGeometry();
    void textMargins();
    void clickOpensList();
    void pressOnBoxItselfOpensList();
    void popupDisabledOpensNothing();
    void popupDisabledStillChangesByWheelAndKeys();
    void wheelEaterStopsWheel();
    void markerTogglesEmitSelectedChanged();
    void markerAccessibleToggleActsAsAClick();
    void setMarkerCheckedIsSilent();
    void lineEditSignals();
    void fontReachesEveryPart();

private:
    std::unique_ptr<ComboBox> m_box;
};

void tst_ComboBox::init()
{
    m_box = std::make_unique<ComboBox>();
    m_box->addItems({QStringLiteral("NOTUSED"), QStringLiteral("Front L FULL"),
                     QStringLiteral("Front R FULL"), QStringLiteral("Subwoofer_1")});
    m_box->resize(200, 40);
}

void tst_ComboBox::cleanup()
{
    if (m_box)
        m_box->hidePopup();
    m_box.reset();
}

void tst_ComboBox::construction()
{
    LineEdit* edit = m_box->innerLineEdit();
    QVERIFY(edit);
    QCOMPARE(m_box->lineEdit(), edit);
    QVERIFY(edit->isReadOnly());
    QVERIFY(!edit->hasFrame());
    QCOMPARE(edit->alignment(), Qt::AlignCenter);
    QVERIFY(!m_box->hasFrame());
    QVERIFY(qobject_cast<QStyledItemDelegate*>(m_box->itemDelegate()));
    QVERIFY(m_box->isPopupEnabled());

    QToolButton* marker = m_box->marker();
    QVERIFY(marker);
    QVERIFY(marker->isCheckable());
    QVERIFY(marker->isHidden());
    QCOMPARE(marker->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(edit->text(), QStringLiteral("NOTUSED"));
}

void tst_ComboBox::lineEditCoversBox_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("100x35") << QSize(100, 35);
    QTest::newRow("65x31") << QSize(65, 31);
}

void tst_ComboBox::lineEditCoversBox()
{
    QFETCH(QSize, size);
    m_box->show();
    m_box->resize(size);
    QCOMPARE(m_box->innerLineEdit()->geometry(), QRect(QPoint(0, 0), size));
    QCOMPARE(m_box->childAt(size.width() / 2, size.height() / 2),
             static_cast<QWidget*>(m_box->innerLineEdit()));
}

void tst_ComboBox::markerGeometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("marker");
    QTest::newRow("200x40") << QSize(200, 40) << QRect(150, 8, 30, 12);
    QTest::newRow("131x37") << QSize(131, 37) << QRect(101, 7, 19, 11);
}

void tst_ComboBox::markerGeometry()
{
    QFETCH(QSize, size);
    QFETCH(QRect, marker);
    m_box->setMarkerVisible(true);
    m_box->show();
    m_box->resize(size);
    QVERIFY(m_box->isMarkerVisible());
    QVERIFY(m_box->marker()->isVisible());
    QCOMPARE(m_box->marker()->geometry(), marker);
    // The marker lies above the line edit, so it receives its own clicks.
    QCOMPARE(m_box->childAt(marker.center()), static_cast<QWidget*>(m_box->marker()));

    m_box->setMarkerVisible(false);
    QVERIFY(!m_box->marker()->isVisible());
    QVERIFY(!m_box->isMarkerVisible());
}

void tst_ComboBox::textMargins()
{
    QCOMPARE(m_box->innerLineEdit()->contentsMargins(), QMargins(0, 0, 0, 0));
    m_box->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(m_box->innerLineEdit()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(m_box->innerLineEdit()->contentsMargins(), QMargins(10, 5, 10, 5));
    m_box->setTextAlignment(Qt::AlignCenter);
    QCOMPARE(m_box->innerLineEdit()->contentsMargins(), QMargins(0, 0, 0, 0));
}

void tst_ComboBox::clickOpensList()
{
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    QTest::mouseClick(m_box->innerLineEdit(), Qt::LeftButton);
    QTRY_VERIFY(m_box->view()->isVisible());
}

void tst_ComboBox::pressOnBoxItselfOpensList()
{
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    QTest::mousePress(m_box.get(), Qt::LeftButton);
    QTRY_VERIFY(m_box->view()->isVisible());
}

void tst_ComboBox::popupDisabledOpensNothing()
{
    m_box->setPopupEnabled(false);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    QTest::mouseClick(m_box->innerLineEdit(), Qt::LeftButton);
    QTest::mousePress(m_box.get(), Qt::LeftButton);
    QTest::mouseRelease(m_box.get(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!m_box->view()->isVisible());
}

void tst_ComboBox::popupDisabledStillChangesByWheelAndKeys()
{
    m_box->setPopupEnabled(false);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    QSignalSpy changed(m_box.get(), &QComboBox::currentIndexChanged);

    // The wheel turns over the line edit, which covers the whole box.
    turnWheel(m_box->innerLineEdit(), -1);
    QCOMPARE(m_box->currentIndex(), 1);
    QCOMPARE(m_box->innerLineEdit()->text(), QStringLiteral("Front L FULL"));
    turnWheel(m_box->innerLineEdit(), 1);
    QCOMPARE(m_box->currentIndex(), 0);

    QTest::keyClick(m_box.get(), Qt::Key_Down);
    QCOMPARE(m_box->currentIndex(), 1);
    QCOMPARE(changed.count(), 3);
    QVERIFY(!m_box->view()->isVisible());
}

void tst_ComboBox::wheelEaterStopsWheel()
{
    MouseWheelEater eater;
    m_box->installEventFilter(&eater);
    m_box->setPopupEnabled(false);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    turnWheel(m_box->innerLineEdit(), -1);
    turnWheel(m_box.get(), -1);
    QCOMPARE(m_box->currentIndex(), 0);
    // Keys still work.
    QTest::keyClick(m_box.get(), Qt::Key_Down);
    QCOMPARE(m_box->currentIndex(), 1);
}

void tst_ComboBox::markerTogglesEmitSelectedChanged()
{
    m_box->setMarkerVisible(true);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    QSignalSpy selected(m_box.get(), &ComboBox::selectedChanged);

    QTest::mouseClick(m_box->marker(), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), true);
    QVERIFY(m_box->isMarkerChecked());
    QTest::mouseClick(m_box->marker(), Qt::LeftButton);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.at(1).at(0).toBool(), false);
    // A click on the marker opens no list.
    QVERIFY(!m_box->view()->isVisible());
}

void tst_ComboBox::markerAccessibleToggleActsAsAClick()
{
    m_box->setMarkerVisible(true);
    QSignalSpy selected(m_box.get(), &ComboBox::selectedChanged);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m_box->marker());
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), true);
    QVERIFY(m_box->isMarkerChecked());
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.at(1).at(0).toBool(), false);
}

void tst_ComboBox::setMarkerCheckedIsSilent()
{
    m_box->setMarkerVisible(true);
    QSignalSpy selected(m_box.get(), &ComboBox::selectedChanged);
    m_box->setMarkerChecked(true);
    QVERIFY(m_box->isMarkerChecked());
    m_box->setMarkerChecked(false);
    QVERIFY(!m_box->isMarkerChecked());
    QCOMPARE(selected.count(), 0);
}

void tst_ComboBox::lineEditSignals()
{
    LineEdit edit;
    edit.show();
    QSignalSpy clicked(&edit, &LineEdit::clicked);
    QSignalSpy released(&edit, &LineEdit::released);
    QTest::mousePress(&edit, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(released.count(), 0);
    QTest::mouseRelease(&edit, Qt::LeftButton);
    QCOMPARE(released.count(), 1);
}

void tst_ComboBox::fontReachesEveryPart()
{
    QFont font = m_box->font();
    font.setPixelSize(11);
    font.setBold(true);
    m_box->setFont(font);
    QCOMPARE(m_box->font().pixelSize(), 11);
    QCOMPARE(m_box->innerLineEdit()->font().pixelSize(), 11);
    QVERIFY(m_box->innerLineEdit()->font().bold());
    QCOMPARE(m_box->view()->font().pixelSize(), 11);
}

QTEST_MAIN(tst_ComboBox)
#include "tst_combobox.moc"

#include "configmanger.h"
#include "datamanager.h"
#include "dialog.h"
#include "dspdevice.h"
#include "everydialog.h"
#include "hidbus.h"
#include "inprocessbus.h"
#include "mainwindow.h"
#include "measurementstore.h"
#include "menubar.h"
#include "paramkey.h"
#include "simpeer.h"
#include "speakertype.h"
#include "sysmanager.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "uiscale.h"
#include "windowfit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QtTest>
#include <memory>

// Every text a user reads shows whole: each page and dialog rendered at the smallest supported
// window (a 1280 x 720 screen) in the three languages, and every label, button, box and list
// item measured against the room it has (font metrics; elided text counts as clipped).

namespace {

// Pixels a text may overhang its room: the rounding of the scaled fonts.
constexpr int Slack = 1;

QString describe(const QWidget* w)
{
    QString path;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QString name = p->objectName().isEmpty()
                                 ? QString::fromLatin1(p->metaObject()->className())
                                 : p->objectName();
        path = path.isEmpty() ? name : name + QLatin1Char('/') + path;
        if (p->isWindow())
            break;
    }
    return path;
}

bool shown(const QWidget* w)
{
    return w->isVisibleTo(w->window()) && w->width() > 0 && w->height() > 0;
}

// One line of text in a rectangle: wide and high enough.
bool fits(const QFontMetrics& fm, const QString& text, const QRect& room)
{
    if (text.isEmpty())
        return true;
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = qMax(width, fm.horizontalAdvance(line));
    // Height: the ink of the text, line by line (the font's line box holds empty room above
    // and below the glyphs that a tight box may cut without touching them).
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    const int ink = fm.tightBoundingRect(text).height();
    const int height = lines == 1 ? ink : ink + (lines - 1) * fm.lineSpacing();
    return width <= room.width() + Slack && height <= room.height() + Slack;
}

QString visibleText(const QAbstractButton* b)
{
    QString t = b->text();
    t.remove(QLatin1Char('&'));
    return t;
}

// The clipped texts of one window, one line each.
QStringList clippedTexts(QWidget* window)
{
    QStringList clipped;
    const auto report = [&clipped](const QWidget* w, const QString& text) {
        const QFontMetrics fm(w->font());
        clipped << QStringLiteral("%1 \"%2\" (%5x%6 at %7px) in %3x%4")
                       .arg(describe(w), text)
                       .arg(w->contentsRect().width())
                       .arg(w->contentsRect().height())
                       .arg(fm.horizontalAdvance(text))
                       .arg(fm.height())
                       .arg(w->font().pixelSize());
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!shown(w))
            continue;
        const QFontMetrics fm(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
                continue;
            QRect room = label->contentsRect();
            const int margin = label->margin();
            room.adjust(margin, margin, -margin, -margin);
            if (label->indent() > 0)
                room.adjust(label->indent(), 0, 0, 0);
            if (!fits(fm, label->text(), room))
                report(w, label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString text = visibleText(button);
            if (text.isEmpty())
                continue;
            QRect room = button->contentsRect();
            if (!button->icon().isNull())
                room.adjust(button->iconSize().width(), 0, 0, 0);
            if (!fits(fm, text, room))
                report(w, text);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            const QString text = edit->displayText();
            const QMargins m = edit->textMargins();
            // The line edit keeps two pixels on each side of its text (a fixed Qt margin).
            const QRect room = edit->contentsRect().marginsRemoved(m).adjusted(2, 0, -2, 0);
            if (!fits(fm, text, room))
                report(w, text);
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            if (box->isEditable())
                continue; // its line edit is measured itself
            // What the style needs around the text (frame, padding, arrow) for the box.
            QStyleOptionComboBox opt;
            opt.initFrom(box);
            opt.currentText = box->currentText();
            const QSize text(fm.horizontalAdvance(opt.currentText),
                             fm.tightBoundingRect(opt.currentText).height());
            const QSize needed =
                box->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, box);
            if (needed.width() > box->width() + Slack)
                report(w, box->currentText());
        }
    }
    return clipped;
}

} // namespace

class tst_ClippedText : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pagesAndDialogs_data();
    void pagesAndDialogs();

private:
    MainWindow* window() const { return MainWindow::instance(); }
    // The longest values a unit can hold on the screen, with the given speaker roles.
    void setLongestValues(int firstRole);
    QStringList sweepPages();
    QStringList sweepDialogs();

    std::unique_ptr<TemporarySettings> m_settings;
    InProcessHidBus m_bus;
    std::unique_ptr<SysManager> m_root;
    std::shared_ptr<SimPeer> m_peer;
};

void tst_ClippedText::init()
{
    TimeScale::setFactor(0.002);
    m_settings = std::make_unique<TemporarySettings>();
    HidBuses::install({&m_bus});
    ConfigManger::instance()->setWindowState(QRect(), false);
}

void tst_ClippedText::cleanup()
{
    // Deleting a frame may take others with it: hold them by guarded pointers.
    QList<QPointer<Dialog>> frames;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<Dialog*>(w))
            frames << frame;
    for (const QPointer<Dialog>& frame : frames)
        delete frame.data();
    m_root.reset();
    MeasurementStore::instance()->clearAll();
    if (m_peer)
        m_bus.unplug(m_peer);
    m_peer.reset();
    QTRY_VERIFY(!HidDevice::anyDeviceOpen());
    UiScale::instance()->setRatios(1, 1, 1);
}

void tst_ClippedText::pagesAndDialogs_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("productId");
    QTest::newRow("English") << int(SysManager::English) << 0x0103;
    QTest::newRow("German") << int(SysManager::German) << 0x0103;
    QTest::newRow("Chinese") << int(SysManager::Chinese) << 0x0103;
    // The 8/12 family names its low inputs AUX: the longest language once on it.
    QTest::newRow("German, 8/12") << int(SysManager::German) << 0x0101;
}

void tst_ClippedText::setLongestValues(int firstRole)
{
    DataManager* data = DataManager::instance();
    const auto lowest = [data](const ParamKey& key) {
        return data->range(key).min;
    };
    const auto highest = [data](const ParamKey& key) {
        return data->range(key).max;
    };
    const auto set = [data](const ParamKey& key, double v) {
        data->setValue(key, v, DataManager::EqScope::Channel);
    };
    // The widest texts: the lowest levels and gains (with a half step, as "-12.5dB"), the
    // longest delays and times, the highest frequencies.
    const int outputs = DSPDevice::current()->outputCount();
    for (int c = 0; c < outputs; ++c) {
        const ParamKey level = ParamKey::outputLevel(c);
        set(level, c % 2 ? -12.5 : lowest(level));
        set(ParamKey::speakerType(c), (firstRole + c) % SpeakerTypeCount);
        set(ParamKey::delay(c), highest(ParamKey::delay(c)));
        set(ParamKey::bandFreq(c, 31), 20000);
        set(ParamKey::bandFreq(c, 32), 20000);
        for (int b = 0; b < 31; b += 10) {
            set(ParamKey::bandGain(c, b), -12.5);
            set(ParamKey::bandFreq(c, b), 20000);
        }
        for (int i = 0; i < 4; ++i)
            set(ParamKey::mixGain(c, i, 0), lowest(ParamKey::mixGain(c, i, 0)));
    }
    for (ParamKey::Kind k : {ParamKey::InputMasterLevel, ParamKey::OutputMasterLevel,
                             ParamKey::SubThreshold, ParamKey::NoiseThreshold})
        set(ParamKey::global(k), lowest(ParamKey::global(k)));
    for (ParamKey::Kind k :
         {ParamKey::SubAttack, ParamKey::SubDelay, ParamKey::NoiseAttack, ParamKey::NoiseDelay})
        set(ParamKey::global(k), highest(ParamKey::global(k)));
    QCoreApplication::processEvents();
}

QStringList tst_ClippedText::sweepPages()
{
    QStringList clipped;
    for (int page = 0; page < window()->pages()->count(); ++page) {
        QTest::mouseClick(window()->menuBar()->pageButton(page), Qt::LeftButton);
        if (window()->pages()->currentIndex() != page)
            return {QStringLiteral("page %1 did not open").arg(page)};
        QCoreApplication::processEvents();
        for (const QString& f : clippedTexts(window()))
            clipped << QStringLiteral("page %1: %2").arg(page).arg(f);
    }
    return clipped;
}

QStringList tst_ClippedText::sweepDialogs()
{
    QStringList clipped;
    const QList<Dialog*> dialogs = openEveryDialog(m_root.get());
    for (Dialog* frame : dialogs)
        for (const QString& f : clippedTexts(frame))
            clipped << QStringLiteral("dialog %1: %2").arg(frame->title(), f);
    if (dialogs.size() < 9)
        clipped << QStringLiteral("only %1 dialogs opened").arg(dialogs.size());
    ConfigManger::instance()->setDebugMode(false);
    return clipped;
}

void tst_ClippedText::pagesAndDialogs()
{
    QFETCH(int, language);
    QFETCH(int, productId);
    ConfigManger::instance()->setLanguage(language);
    dspsim::DeviceConfig config;
    config.productId = quint16(productId);
    m_peer = std::make_shared<SimPeer>(config);
    m_bus.plug(m_peer);
    m_root = std::make_unique<SysManager>();
    QSignalSpy loaded(DataManager::instance(), &DataManager::dspParamLoaded);
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QVERIFY(!loaded.isEmpty() || loaded.wait(30000));
    // The smallest supported window: what a 1280 x 720 screen holds.
    window()->resize(WindowFit::fittedSize(QSize(1280, 720)));
    QTRY_COMPARE(window()->size(), QSize(1173, 720));

    QStringList clipped;
    // Every speaker role is shown once over the two rounds.
    for (int firstRole : {0, 16}) {
        setLongestValues(firstRole);
        clipped << sweepPages();
    }
    clipped << sweepDialogs();
    clipped.removeDuplicates();
    for (const QString& c : clipped)
        qWarning("clipped: %s", qPrintable(c));
    QVERIFY2(clipped.isEmpty(), qPrintable(QStringLiteral("%1 clipped texts").arg(clipped.size())));
}

QTEST_MAIN(tst_ClippedText)
#include "tst_clippedtext.moc"

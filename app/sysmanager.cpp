#include "sysmanager.h"

#include "abcompare.h"
#include "abundohistories.h"
#include "configmanger.h"
#include "datamanager.h"
#include "devicesession.h"
#include "dialogfeedback.h"
#include "mainwindow.h"
#include "popupplacement.h"
#include "ucharbuffer.h"
#include "uiscale.h"
#include "undohistory.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
SysManager* s_instance = nullptr;

// The family the layouts were designed with. It exists on Windows only; elsewhere it is
// mapped onto an installed face that covers Chinese, so every language renders.
const QString DesignFamily = QStringLiteral("微软雅黑");
} // namespace

SysManager::SysManager(QObject* parent)
    : QObject(parent)
{
    s_instance = this;
    registerUCharBuffer();
    connect(UiScale::instance(), &UiScale::windowRatioChanged, this,
            &SysManager::windowRatioChanged);

    loadStyleSheets();
    setupBaseFont();

    ConfigManger::instance(); // created on first use, unless it exists
    // Before the device objects: opening a device at construction already closes the notice.
    m_feedback = std::make_unique<DialogFeedback>();
    m_previousFeedback = DeviceFeedback::install(m_feedback.get());
    // The watcher, the two family objects (8/12 first) and the parameter model.
    new DeviceSession(DeviceSession::Build::WithModel, this);
    if (!UndoHistory::instance())
        new UndoHistory(DataManager::instance(), this);
    // The A/B comparison of the working configuration (the menu bar's A/B button).
    auto* ab = new AbCompare(DataManager::instance(), this);
    // Each version keeps its own undo history.
    new AbUndoHistories(ab, UndoHistory::instance(), this);
    // One notice per burst of writes the device did not take.
    connect(DataManager::instance(), &DataManager::writeFailed, this, [] {
        DeviceFeedback::current()->showNotice(
            tr("The device did not take the change. Check the USB connection."));
    });

    loadLanguage();

    // At the design size where the screen holds it, else as large as fits; where it was last
    // time when that still lies on a screen.
    MainWindow::instance()->showFitted();
    // An A/B switch sends every changed value as one burst; each packet waits for its reply in
    // the event loop, and a window paint there would stand between two packets. The window
    // shows the other version once the unit has taken all of it.
    connect(ab, &AbCompare::switching, MainWindow::instance(),
            [] { MainWindow::instance()->setUpdatesEnabled(false); });
    connect(ab, &AbCompare::switched, MainWindow::instance(),
            [] { MainWindow::instance()->setUpdatesEnabled(true); });
    // Dialogs centred on the window, inside the screen; pick lists long and wide enough.
    new PopupPlacement(MainWindow::instance(), this);
}

SysManager::~SysManager()
{
    MainWindow::destroy();
    if (DeviceFeedback::current() == m_feedback.get())
        DeviceFeedback::install(m_previousFeedback);
    if (s_instance == this)
        s_instance = nullptr;
}

SysManager* SysManager::instance()
{
    return s_instance;
}

void SysManager::setWindowRatio(double x, double y, double m)
{
    UiScale::instance()->setRatios(x, y, m);
}

double SysManager::ratioX() const
{
    return UiScale::instance()->x();
}

double SysManager::ratioY() const
{
    return UiScale::instance()->y();
}

double SysManager::ratioM() const
{
    return UiScale::instance()->m();
}

QFont SysManager::font() const
{
    return UiScale::instance()->baseFont();
}

QString SysManager::catalogPath(int index)
{
    switch (index) {
    case English:
        return QStringLiteral(":/English_master.qm");
    case Chinese:
        return QStringLiteral(":/Chinese.qm");
    case German:
        return QStringLiteral(":/German_master.qm");
    default:
        return QString();
    }
}

QString SysManager::qtCatalogLocale(int index)
{
    switch (index) {
    case Chinese:
        return QStringLiteral("zh_CN");
    case German:
        return QStringLiteral("de");
    default:
        return QString();
    }
}

void SysManager::loadLanguage()
{
    if (!m_translator)
        m_translator = new QTranslator(this);
    if (!m_qtTranslator)
        m_qtTranslator = new QTranslator(this);
    const int index = ConfigManger::instance()->language();
    // Qt's catalog first: translators installed later are asked first, so the program's own
    // catalog wins where both know a text. A missing system catalog leaves Qt's English.
    QCoreApplication::removeTranslator(m_qtTranslator);
    const QString qtLocale = qtCatalogLocale(index);
    if (!qtLocale.isEmpty() &&
        m_qtTranslator->load(QStringLiteral("qtbase_") + qtLocale,
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTranslator);
    const QString catalog = catalogPath(index);
    if (catalog.isEmpty()) {
        QCoreApplication::removeTranslator(m_translator);
        return;
    }
    // A catalog that cannot be loaded leaves the source texts; the translator stays installed.
    if (!m_translator->load(catalog))
        qWarning("SysManager: cannot load %s", qPrintable(catalog));
    QCoreApplication::removeTranslator(m_translator);
    QCoreApplication::installTranslator(m_translator);
}

void SysManager::switchLanguage(int index)
{
    ConfigManger::instance()->setLanguage(index);
    loadLanguage();
}

void SysManager::loadStyleSheets()
{
    QString sheet;
    for (const char* path :
         {":/Resource/Styles/master_common.qss", ":/Resource/Styles/master.qss"}) {
        QFile f(QString::fromLatin1(path));
        if (!f.open(QIODevice::ReadOnly))
            continue; // contributes nothing
        const QByteArray bytes = f.readAll();
        const int end = bytes.indexOf('\0');
        sheet += QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
    }
    qApp->setStyleSheet(sheet);
}

void SysManager::setupBaseFont()
{
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(DesignFamily)) {
        static const char* const candidates[] = {"Noto Sans CJK SC", "Noto Sans SC",
                                                 "Source Han Sans SC", "WenQuanYi Micro Hei",
                                                 "Droid Sans Fallback"};
        for (const char* c : candidates) {
            const QString family = QString::fromUtf8(c);
            if (installed.contains(family)) {
                QFont::insertSubstitution(DesignFamily, family);
                break;
            }
        }
    }
    QFont font(DesignFamily);
    font.setPixelSize(14);
    UiScale::instance()->setBaseFont(font);
    // Menus, message boxes and every widget that sets no font of its own share the face too.
    QApplication::setFont(font);
}

#pragma once

#include <QFont>
#include <QObject>
#include <memory>

class DialogFeedback;
class DeviceFeedback;

class QTranslator;

// The root object: builds every long-lived object of the program in a fixed order and
// keeps the window-scaling ratios. It is a child of the application object and lives
// until the event loop ends.
class SysManager : public QObject
{
    Q_OBJECT
public:
    explicit SysManager(QObject* parent = nullptr);
    ~SysManager() override;

    static SysManager* instance();

    // Ratios of the main window to its 1450 x 890 design size; emits windowRatioChanged()
    // once when any of them changed.
    void setWindowRatio(double x, double y, double m);
    double ratioX() const;
    double ratioY() const;
    double ratioM() const;

    QFont font() const;

    // Interface languages, as stored under "Start/Language". Any other index shows the
    // source texts.
    enum Language
    {
        English = 0,
        Chinese = 1,
        German = 2
    };
    // Loads the catalog of the stored language and installs it (or removes the translator
    // for an unknown index). Every widget then gets a language-change event.
    void loadLanguage();
    // Stores the index and loads it.
    void switchLanguage(int index);
    // Resource path of a language's catalog; empty for an unknown index.
    static QString catalogPath(int index);
    // Locale name of Qt's own catalog for a language ("de", "zh_CN"); empty for English and
    // an unknown index, whose Qt texts are the built-in English ones.
    static QString qtCatalogLocale(int index);

signals:
    void windowRatioChanged();

private:
    void loadStyleSheets();
    QTranslator* m_translator = nullptr;
    // Qt's own texts (file dialogs, standard buttons) from the system's catalog.
    QTranslator* m_qtTranslator = nullptr;
    void setupBaseFont();
    // The device layer's notices and questions, shown in the program's boxes while this
    // object lives.
    std::unique_ptr<DialogFeedback> m_feedback;
    DeviceFeedback* m_previousFeedback = nullptr;
};

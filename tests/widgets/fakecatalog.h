#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QTranslator>

// A translation catalog held in memory: (context, source text) -> text. Installing it
// sends the language-change event to every widget, as loading a real catalog does.
class FakeCatalog : public QTranslator
{
public:
    void add(const char* context, const char* source, const QString& text)
    {
        m_texts.insert(qMakePair(QByteArray(context), QByteArray(source)), text);
    }

    bool isEmpty() const override { return m_texts.isEmpty(); }

    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        return m_texts.value(qMakePair(QByteArray(context), QByteArray(sourceText)));
    }

    // Installs the catalog and delivers the resulting language-change events.
    void install()
    {
        QCoreApplication::installTranslator(this);
        QCoreApplication::processEvents();
    }

    void remove()
    {
        QCoreApplication::removeTranslator(this);
        QCoreApplication::processEvents();
    }

private:
    QHash<QPair<QByteArray, QByteArray>, QString> m_texts;
};

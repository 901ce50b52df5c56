/*
 * Lets the user assign scene files to slots and hands back their images. The rows are the only
 * store: a path is written into a row's field once its file has passed the scene check, either by
 * the row's own button or by the button that takes several files. OK and Cancel only emit
 * closeRequest. The caller then reads the paths and images from the still living object, and the
 * files are read afresh at that moment.
 */
#include "scenefileselctor.h"

#include "devicefeedback.h"
#include "dspdevice.h"
#include "filechoice.h"
#include "presetlabel.h"
#include "scenefile.h"
#include "uiscale.h"
#include "userprompts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int FontPx = 12;
} // namespace

SceneFileSelctor::SceneFileSelctor(int targetSlot, QWidget* parent)
    : DialogContent(parent)
    , m_targetSlot(targetSlot)
    , m_selBtn(new QPushButton(this))
    , m_okBtn(new QPushButton(this))
    , m_cancelBtn(new QPushButton(this))
{
    const QFont font = UiScale::scaledFont(FontPx);
    const QSize buttonSize(UiScale::w(90), UiScale::h(23));

    auto* grid = new QGridLayout;
    grid->setContentsMargins(UiScale::w(12), UiScale::h(20), UiScale::w(12), UiScale::h(9));
    // All ten rows are built even when one slot is asked for, so a row's index is its slot
    // throughout the class. The rows not wanted are merely hidden.
    for (int i = 0; i < Rows; ++i) {
        Row row;
        // Holds a number and a name but no translated text, so retranslate() leaves it alone.
        row.label = new QLabel(PresetLabel::of(i), this);
        row.label->setAlignment(Qt::AlignCenter);
        row.label->setMinimumWidth(UiScale::w(78));
        row.label->setFont(font);
        // Only the buttons fill the path.
        row.path = new QLineEdit(this);
        row.path->setEnabled(false);
        row.path->setMinimumHeight(UiScale::h(23));
        row.path->setFont(font);
        row.lookup = new QPushButton(this);
        row.lookup->setMinimumSize(buttonSize);
        row.lookup->setFont(font);
        connect(row.lookup, &QPushButton::clicked, this, &SceneFileSelctor::doLookupBtnClicked);
        grid->addWidget(row.label, i, 1);
        grid->addWidget(row.path, i, 2);
        grid->addWidget(row.lookup, i, 3);
        // -1 shows every row; 4 shows row 4 alone.
        const bool shown = targetSlot < 0 || targetSlot == i;
        row.label->setVisible(shown);
        row.path->setVisible(shown);
        row.lookup->setVisible(shown);
        m_rows.append(row);
    }

    for (QPushButton* b : {m_selBtn, m_okBtn, m_cancelBtn}) {
        b->setMinimumSize(buttonSize);
        b->setFont(font);
    }
    m_selBtn->setVisible(targetSlot < 0);
    connect(m_selBtn, &QPushButton::clicked, this, &SceneFileSelctor::doSelBtnClicked);
    connect(m_okBtn, &QPushButton::clicked, this, &SceneFileSelctor::doOkBtnClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &SceneFileSelctor::doCancelBtnClicked);

    auto* top = new QHBoxLayout;
    top->addSpacing(UiScale::w(10));
    top->addWidget(m_selBtn);
    top->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Has to come after the loop above, because it reaches into all ten entries of m_rows.
    retranslate();
}

// Reads each file from disk on every call. A file that has become invalid is left out without a
// notice, so the result can be shorter than the list of filled rows.
QList<QPair<int, QByteArray>> SceneFileSelctor::chosenSceneFiles() const
{
    QList<QPair<int, QByteArray>> out;
    for (int i = 0; i < Rows; ++i) {
        const QString path = rowFilePath(i);
        if (path.isEmpty())
            continue;
        // Checked again: the file may have changed since it was picked.
        const SceneFile::SingleScene scene = SceneFile::readSceneFile(path);
        if (scene.isValid())
            out.append({i, scene.image});
    }
    return out;
}

QString SceneFileSelctor::rowFilePath(int i) const
{
    // The range is tested first because at() must not be given an index outside the list.
    return i >= 0 && i < Rows ? m_rows.at(i).path->text() : QString();
}

QSize SceneFileSelctor::contentSize() const
{
    return m_targetSlot < 0 ? QSize(600, 500) : QSize(600, 160);
}

QString SceneFileSelctor::filter() const
{
    const DSPDevice* dev = DSPDevice::current();
    // Without a current device the pattern is a plain "*". The content check after the choice
    // still decides what gets into a row.
    return QStringLiteral("*") + (dev ? dev->sceneFileSuffix() : QString());
}

void SceneFileSelctor::doLookupBtnClicked()
{
    // All ten buttons share this slot, and sender() tells which was clicked. Called directly,
    // without a signal, it matches no button, and the method returns.
    int r = -1;
    for (int i = 0; i < Rows && r < 0; ++i)
        if (sender() == m_rows.at(i).lookup)
            r = i;
    if (r < 0)
        return;
    const QString path = FileChoice::openFileName(tr("Select scene file ..."), filter());
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path))
        return;
    // The row is changed only by a valid file; after a bad choice it keeps the path it had.
    if (SceneFile::readSceneFile(path).isValid())
        m_rows.at(r).path->setText(path);
    else
        DeviceFeedback::current()->showNotice(tr("Invalid scene file !"));
}

// Places files by the slot index stored in them, unlike the single lookup, which uses the clicked
// row. If two files carry the same index, the later one in the list stays. Invalid files are
// passed over without a notice, and rows that no file names keep their paths.
void SceneFileSelctor::doSelBtnClicked()
{
    const QStringList paths = FileChoice::openFileNames(tr("Select scene files ..."), filter());
    for (const QString& path : paths) {
        if (DeviceFeedback::refuseUnlessRegular(path))
            continue;
        const SceneFile::SingleScene scene = SceneFile::readSceneFile(path);
        if (scene.isValid())
            m_rows.at(scene.sceneIndex).path->setText(path);
    }
}

void SceneFileSelctor::doOkBtnClicked()
{
    // Empty rows do not hold OK back; the callers deal with an empty choice themselves.
    emit closeRequest(ResultOk);
}

void SceneFileSelctor::doCancelBtnClicked()
{
    emit closeRequest(ResultCancel);
}

void SceneFileSelctor::changeEvent(QEvent* event)
{
    // The event still goes to the base class, which may have its own work to do on it.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void SceneFileSelctor::retranslate()
{
    m_selBtn->setText(tr("Select sence files ..."));
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    for (int i = 0; i < Rows; ++i) {
        const Row& row = m_rows.at(i);
        row.lookup->setText(tr("Look up ..."));
        row.lookup->setAccessibleName(tr("Look up file for preset %1").arg(i + 1));
        row.path->setAccessibleName(tr("Preset %1 file").arg(i + 1));
    }
}

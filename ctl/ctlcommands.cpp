#include "ctlcommands.h"

#include "ctlerror.h"
#include "ctlfeedback.h"
#include "ctllock.h"
#include "ctlmeasure.h"
#include "ctlprogress.h"
#include "ctlsession.h"
#include "datamanager.h"
#include "dspdevice.h"
#include "hidbus.h"
#include "paramkeyname.h"
#include "scenefile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Pauses of the window's scene flows around a preset write: the unit stores the preset in
// its flash meanwhile.
constexpr int BeforeWriteMs = 500;
constexpr int AfterWriteMs = 2500;
constexpr int BetweenScenesMs = 1000;
// Product whose presets move in six chunks: it settles sooner after a preset write.
constexpr int ChunkedProductId = 0x0102;

const char* const kUsage =
    "Usage: ruvoctl <command> [options] [arguments]\n"
    "\n"
    "Works on a RUVO car-audio DSP (USB vendor 0x2018) without the window.\n"
    "\n"
    "Commands:\n"
    "  list                       every connected unit on every bus\n"
    "  info                       identity, firmware, channels and presets of a unit\n"
    "  backup FILE                all stored presets into a whole-set file\n"
    "  restore FILE               all presets of a whole-set file onto the unit\n"
    "  export-preset N FILE       stored preset N (1..10) into a preset file\n"
    "  import-preset FILE N       a preset file into preset N (1..10)\n"
    "  dump [--json]              every parameter of the working image\n"
    "  get KEY                    one parameter\n"
    "  set KEY VALUE | KEY=VALUE  change one parameter\n"
    "  upgrade FILE [--remote]    firmware upgrade\n"
    "  reset                      factory reset\n"
    "  measure OUT [--positions N] [--file F]\n"
    "                             the response of one output, through the microphone\n"
    "\n"
    "Options of the commands that use a unit: --serial S (the unit with that USB serial\n"
    "number), --yes (no confirmation). 'ruvoctl <command> --help' tells more.\n"
    "\n"
    "Exit codes: 0 done, 1 the unit failed, 2 bad command line, key or value, 3 no unit,\n"
    "4 unit busy (RUVO or another ruvoctl), 5 file cannot be read or written, 6 not\n"
    "confirmed.\n";

const char* const kKeyHelp =
    "Keys count channels, bands, mixer inputs and sources from 1:\n"
    "  out<c>.level .on .polarity .speaker .delay .eqbypass\n"
    "  out<c>.eq<b>.gain .freq .q .type            (b = 1..31; type 0 peaking, 8 all-pass)\n"
    "  out<c>.hpf.freq .order .type                (type 0 Butterworth, 1 Bessel, 2 Linkwitz;\n"
    "  out<c>.lpf.freq .order .type                 order 0 off, n = 6n dB per octave)\n"
    "  mix.out<c>.in<i>.src<s>.gain .on            (s = 1..5)\n"
    "  source sub.source sub.gain sub.on sub.attack sub.delay sub.threshold\n"
    "  noise.on noise.threshold noise.attack noise.delay\n"
    "  master.in.level master.in.on master.out.level master.out.on\n"
    "Values: dB, ms, Hz, degrees; on/off or 1/0 for switches; speaker type code 0..28;\n"
    "source index 0 high-level, 1 low-level, 2 Bluetooth/AUX, 3 SPDIF, 4 coaxial.\n";

struct Command
{
    const char* name;
    const char* synopsis;
    const char* description;
    QStringList positionals;
    bool usesUnit;
    bool confirms;
};

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

void usageError(const QString& message)
{
    throw CtlError{CtlExit::Usage, message};
}

// --- Values ---------------------------------------------------------------------------------

QString formatValue(double v)
{
    // The image holds 32-bit floats: seven significant digits say all they carry.
    QString text = QString::number(v, 'g', 7);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

double jsonValue(double v)
{
    return formatValue(v).toDouble();
}

double parseValue(const ParamKey& key, const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (key.isSwitch()) {
        if (t == QLatin1String("on") || t == QLatin1String("true") || t == QLatin1String("yes"))
            return 1.0;
        if (t == QLatin1String("off") || t == QLatin1String("false") || t == QLatin1String("no"))
            return 0.0;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        usageError(QStringLiteral("%1: '%2' is not a value (a number%3 is expected)")
                       .arg(ParamKeyName::format(key), text,
                            key.isSwitch() ? QStringLiteral(", on or off") : QString()));
    if (key.isSwitch() && v != 0.0 && v != 1.0)
        usageError(QStringLiteral("%1: '%2' is not a value (on, off, 1 or 0 is expected)")
                       .arg(ParamKeyName::format(key), text));
    return v;
}

QString withUnit(const ParamKey& key, double v)
{
    const QString unit = ParamKeyName::unit(key.kind);
    return unit.isEmpty() ? formatValue(v) : formatValue(v) + QLatin1Char(' ') + unit;
}

// --- Units ----------------------------------------------------------------------------------

QString familyOf(quint16 productId)
{
    switch (productId) {
    case 0x0101:
    case 0x0102:
        return QStringLiteral("8/12");
    case 0x0103:
        return QStringLiteral("16/16");
    default:
        return QStringLiteral("unknown");
    }
}

QString hex4(int v)
{
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0'));
}

// The mixer inputs a key may name on this unit.
int mixInputs(const DSPDevice* dev)
{
    return qMin(dev->inputCount(), int(DataManager::ChannelCount));
}

ParamKey unitKey(const DSPDevice* dev, const QString& name)
{
    const ParamKey key = ParamKeyName::parse(name);
    if (!key.isValid())
        usageError(QStringLiteral("unknown key '%1' (see 'ruvoctl get --help')").arg(name));
    const bool onUnit = (key.channel < 0 || key.channel < dev->outputCount()) &&
                        (!key.isMixKind() || key.index < mixInputs(dev));
    if (!onUnit)
        usageError(QStringLiteral("key '%1' is not on this unit (%2 outputs, %3 inputs)")
                       .arg(name)
                       .arg(dev->outputCount())
                       .arg(dev->inputCount()));
    return key;
}

int presetNumber(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > SceneFile::SlotCount)
        usageError(QStringLiteral("'%1' is not a preset number (1..10)").arg(text));
    return n - 1;
}

// --- Confirmation ---------------------------------------------------------------------------

void confirm(const QCommandLineParser& p, const QString& question)
{
    if (p.isSet(QStringLiteral("yes")))
        return;
    if (!CtlFeedback::canAsk())
        throw CtlError{
            CtlExit::Declined,
            QStringLiteral("confirmation needed, but nobody can answer here: add --yes")};
    if (!CtlFeedback::askTerminal(question))
        throw CtlError{CtlExit::Declined, QStringLiteral("not confirmed; nothing was changed")};
}

// --- Commands -------------------------------------------------------------------------------

struct Context
{
    QCommandLineParser& parser;
    QStringList args;
    CtlFeedback& feedback;
    CtlSession* session = nullptr;

    DSPDevice* dev() const { return session->device(); }
    DataManager* data() const { return session->data(); }
};

int settlePause(const DSPDevice* dev)
{
    return dev->productId() == ChunkedProductId ? 1000 : 2000;
}

void cmdList(Context&)
{
    int count = 0;
    for (HidBus* bus : HidBuses::all()) {
        for (const HidBus::Unit& u : bus->units(DSPDevice::VendorId)) {
            out() << hex4(u.productId) << '\t' << familyOf(u.productId) << '\t'
                  << (u.serial.isEmpty() ? QStringLiteral("-") : u.serial) << '\t'
                  << (u.manufacturer.isEmpty() ? QStringLiteral("-") : u.manufacturer) << '\t'
                  << (u.product.isEmpty() ? QStringLiteral("(in use)") : u.product) << '\n';
            ++count;
        }
    }
    out().flush();
    if (count == 0)
        throw CtlError{CtlExit::NoDevice, QStringLiteral("no DSP connected")};
}

void cmdInfo(Context& c)
{
    DSPDevice* dev = c.dev();
    DataManager* data = c.data();
    QStringList caps;
    if (dev->hasAuxInput())
        caps << QStringLiteral("AUX");
    if (dev->hasBluetoothInput())
        caps << QStringLiteral("Bluetooth");
    if (dev->hasSpdifInput())
        caps << QStringLiteral("SPDIF");
    if (dev->hasDsdInput())
        caps << QStringLiteral("coaxial");
    if (dev->hasCabriolet())
        caps << QStringLiteral("cabriolet");
    auto line = [](const char* label, const QString& value) {
        out() << QString::fromLatin1(label).leftJustified(18) << value << '\n';
    };
    line("Product id:", QStringLiteral("%1 (%2 family)")
                            .arg(hex4(dev->productId()), familyOf(quint16(dev->productId()))));
    line("Serial:", dev->serialNumberString());
    line("Manufacturer:", dev->manufacturerString());
    line("Product:", dev->productString());
    line("Product model:", dev->productModelName());
    line("Firmware:", dev->versionText());
    line("Outputs:", QString::number(dev->outputCount()));
    line("Inputs:", QStringLiteral("%1 high-level, %2 low-level")
                        .arg(dev->highInputCount())
                        .arg(dev->lowInputCount()));
    line("Capabilities:",
         caps.isEmpty() ? QStringLiteral("none") : caps.join(QStringLiteral(", ")));
    const int current = data->activeSceneIfStored();
    line("Current preset:", current >= 0 ? QString::number(current + 1) : QStringLiteral("none"));
    const int cabriolet = data->cabrioletSceneIfSupported();
    line("Cabriolet preset:",
         cabriolet >= 0 ? QString::number(cabriolet + 1) : QStringLiteral("none"));
    const QVector<bool> stored = data->storedScenes();
    const QStringList names = data->sceneNames();
    out() << "Stored presets:\n";
    int count = 0;
    for (int i = 0; i < stored.size(); ++i) {
        if (!stored.at(i))
            continue;
        out() << "  " << QString::number(i + 1).rightJustified(2) << "  " << names.value(i) << '\n';
        ++count;
    }
    if (count == 0)
        out() << "  none\n";
    out().flush();
}

void cmdDump(Context& c)
{
    const QList<ParamKey> keys = ParamKeyName::allKeys(c.dev()->outputCount(), mixInputs(c.dev()));
    if (!c.parser.isSet(QStringLiteral("json"))) {
        for (const ParamKey& key : keys)
            out() << ParamKeyName::format(key) << " = " << withUnit(key, c.data()->value(key))
                  << '\n';
        out().flush();
        return;
    }
    QJsonObject params;
    for (const ParamKey& key : keys) {
        QJsonObject entry{{QStringLiteral("value"), jsonValue(c.data()->value(key))}};
        const QString unit = ParamKeyName::unit(key.kind);
        if (!unit.isEmpty())
            entry.insert(QStringLiteral("unit"), unit);
        params.insert(ParamKeyName::format(key), entry);
    }
    const QJsonObject unit{{QStringLiteral("productId"), hex4(c.dev()->productId())},
                           {QStringLiteral("serial"), c.dev()->serialNumberString()},
                           {QStringLiteral("outputs"), c.dev()->outputCount()},
                           {QStringLiteral("inputs"), c.dev()->inputCount()}};
    const QJsonObject doc{{QStringLiteral("unit"), unit}, {QStringLiteral("parameters"), params}};
    out() << QJsonDocument(doc).toJson(QJsonDocument::Indented);
    out().flush();
}

void cmdGet(Context& c)
{
    const ParamKey key = unitKey(c.dev(), c.args.at(0));
    out() << withUnit(key, c.data()->value(key)) << '\n';
    out().flush();
}

void cmdSet(Context& c)
{
    const ParamKey key = unitKey(c.dev(), c.args.at(0));
    const double requested = parseValue(key, c.args.at(1));
    // The window's controls end at these limits; a value beyond them is no edit it could make.
    const ParamRange range = c.data()->range(key);
    if (!range.contains(requested))
        usageError(QStringLiteral("%1: %2 is outside %3..%4%5")
                       .arg(ParamKeyName::format(key), c.args.at(1), formatValue(range.min),
                            formatValue(range.max),
                            ParamKeyName::unit(key.kind).isEmpty()
                                ? QString()
                                : QLatin1Char(' ') + ParamKeyName::unit(key.kind)));
    // The one key named: a command line edits no EQ group.
    c.data()->setValue(key, requested, DataManager::EqScope::Channel);
    c.session->drainWrites();
    const double now = c.data()->value(key);
    if (formatValue(now) != formatValue(requested))
        std::fprintf(stderr, "ruvoctl: %s: %s is not a step the unit takes; set to %s\n",
                     qPrintable(ParamKeyName::format(key)), qPrintable(formatValue(requested)),
                     qPrintable(withUnit(key, now)));
    out() << ParamKeyName::format(key) << " = " << withUnit(key, now) << '\n';
    out().flush();
}

void cmdBackup(Context& c)
{
    DSPDevice* dev = c.dev();
    DataManager* data = c.data();
    const QString path = c.args.at(0);
    const QVector<bool> stored = data->storedScenes();
    QList<int> presets;
    quint32 mask = 0;
    for (int j = 0; j < SceneFile::SlotCount && j < stored.size(); ++j)
        if (stored.at(j)) {
            presets << j;
            mask |= 1u << j;
        }
    if (presets.isEmpty())
        throw CtlError{CtlExit::Failed, QStringLiteral("the unit has no stored presets")};
    const int size = dev->sceneParamSize();
    QByteArray file = SceneFile::buildWholeSetHeader(
        mask, size, int(presets.size()), data->cabrioletSceneIfSupported(), data->sceneNames());
    CtlProgress progress(QStringLiteral("backup"), int(presets.size()));
    c.feedback.setProgress(&progress);
    for (int i = 0; i < presets.size(); ++i) {
        const int slot = presets.at(i);
        progress.update(i, QStringLiteral("reading preset %1").arg(slot + 1));
        QByteArray image(size, '\0');
        // A backup that leaves a preset out is no backup: any failure ends it, and the file
        // is not written.
        if (!data->readSceneImage(image.data(), size, slot))
            throw CtlError{CtlExit::Failed,
                           QStringLiteral("reading preset %1 failed; %2 was not written")
                               .arg(slot + 1)
                               .arg(path)};
        file += image;
    }
    progress.update(int(presets.size()), QStringLiteral("writing %1").arg(path));
    progress.finish();
    c.feedback.setProgress(nullptr);
    if (!SceneFile::saveFile(path, file))
        throw CtlError{CtlExit::File, QStringLiteral("cannot write %1").arg(path)};
    out() << "Saved " << presets.size() << " presets to " << path << '\n';
    out().flush();
}

void checkReadable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw CtlError{CtlExit::File, QStringLiteral("%1: no such file").arg(path)};
    QFile f(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw CtlError{CtlExit::File, QStringLiteral("%1: cannot be read").arg(path)};
}

// Writes the images into their presets with the window's pauses; returns the presets written.
QList<int> writePresets(Context& c, CtlProgress& progress,
                        const QList<QPair<int, QByteArray>>& scenes, const QStringList* names)
{
    DataManager* data = c.data();
    QList<int> written;
    for (int i = 0; i < scenes.size(); ++i) {
        const int slot = scenes.at(i).first;
        const QByteArray& image = scenes.at(i).second;
        progress.update(i, QStringLiteral("writing preset %1").arg(slot + 1));
        if (names)
            data->setSceneName(slot, names->value(slot));
        CtlSession::pause(BeforeWriteMs);
        if (!data->writeSceneImage(image.constData(), int(image.size()), slot))
            throw CtlError{CtlExit::Failed,
                           QStringLiteral("writing preset %1 failed").arg(slot + 1)};
        CtlSession::pause(AfterWriteMs);
        written << slot;
        if (i + 1 < scenes.size())
            CtlSession::pause(BetweenScenesMs);
    }
    progress.update(int(scenes.size()), QString());
    return written;
}

// The unit plays slot again from its new contents, and the working image is read back.
void recallAndReload(Context& c, int slot)
{
    if (!c.data()->recallScene(slot))
        throw CtlError{
            CtlExit::Failed,
            QStringLiteral("preset %1 was written but could not be recalled").arg(slot + 1)};
    CtlSession::pause(settlePause(c.dev()));
    c.session->reload();
}

void cmdRestore(Context& c)
{
    const QString path = c.args.at(0);
    checkReadable(path);
    const SceneFile::WholeSet set = SceneFile::readWholeSetFile(path, c.dev()->sceneParamSize());
    if (!set.valid)
        throw CtlError{CtlExit::File,
                       QStringLiteral("%1: not a whole-set preset file for this unit (%2)")
                           .arg(path, c.dev()->allScenesFileSuffix())};
    QStringList numbers;
    for (const auto& scene : set.scenes)
        numbers << QString::number(scene.first + 1);
    confirm(c.parser,
            QStringLiteral("Write presets %1 from %2 onto the unit %3, replacing what "
                           "these presets hold?")
                .arg(numbers.join(QStringLiteral(", ")), path, c.dev()->serialNumberString()));
    const int defaultSlot = c.data()->defaultScene();
    CtlProgress progress(QStringLiteral("restore"), int(set.scenes.size()));
    c.feedback.setProgress(&progress);
    c.data()->setCabrioletScene(set.cabrioletScene);
    const QList<int> written = writePresets(c, progress, set.scenes, &set.names);
    c.session->drainWrites(); // the names and the cabriolet preset
    if (written.contains(defaultSlot)) {
        progress.note(QStringLiteral("reloading"));
        recallAndReload(c, defaultSlot);
    }
    progress.finish();
    c.feedback.setProgress(nullptr);
    out() << "Restored " << written.size() << " presets from " << path << '\n';
    out().flush();
}

void cmdExportPreset(Context& c)
{
    const int slot = presetNumber(c.args.at(0));
    const QString path = c.args.at(1);
    const QVector<bool> stored = c.data()->storedScenes();
    if (!stored.value(slot))
        throw CtlError{CtlExit::Failed,
                       QStringLiteral("preset %1 is not stored on the unit").arg(slot + 1)};
    const int size = c.dev()->sceneParamSize();
    CtlProgress progress(QStringLiteral("export"), 1);
    c.feedback.setProgress(&progress);
    progress.update(0, QStringLiteral("reading preset %1").arg(slot + 1));
    QByteArray image(size, '\0');
    if (!c.data()->readSceneImage(image.data(), size, slot))
        throw CtlError{CtlExit::Failed, QStringLiteral("reading preset %1 failed").arg(slot + 1)};
    progress.update(1, QStringLiteral("writing %1").arg(path));
    progress.finish();
    c.feedback.setProgress(nullptr);
    const QByteArray file =
        SceneFile::buildSingle(c.dev()->inputCount(), c.dev()->outputCount(), slot, image);
    if (!SceneFile::saveFile(path, file))
        throw CtlError{CtlExit::File, QStringLiteral("cannot write %1").arg(path)};
    out() << "Saved preset " << slot + 1 << " to " << path << '\n';
    out().flush();
}

void cmdImportPreset(Context& c)
{
    const QString path = c.args.at(0);
    const int slot = presetNumber(c.args.at(1));
    checkReadable(path);
    SceneFile::SingleScene scene = SceneFile::readSceneFile(path, c.dev()->sceneParamSize());
    if (!scene.isValid())
        throw CtlError{CtlExit::File, QStringLiteral("%1: not a preset file for this unit (%2)")
                                          .arg(path, c.dev()->sceneFileSuffix())};
    // Files of older program versions may carry peaking types in the crossover bands.
    SceneFile::repairCrossoverTypes(scene.image);
    CtlProgress progress(QStringLiteral("import"), 1);
    c.feedback.setProgress(&progress);
    writePresets(c, progress, {{slot, scene.image}}, nullptr);
    progress.note(QStringLiteral("reloading"));
    recallAndReload(c, slot);
    progress.finish();
    c.feedback.setProgress(nullptr);
    out() << "Wrote " << path << " into preset " << slot + 1 << '\n';
    out().flush();
}

void cmdUpgrade(Context& c)
{
    const QString path = c.args.at(0);
    checkReadable(path);
    c.feedback.beginFlow();
    // The device layer asks its own questions (which tell what the upgrade does to the
    // presets); --yes answers them.
    c.feedback.setFile(QFileInfo(path).absoluteFilePath());
    c.feedback.setAssumeYes(c.parser.isSet(QStringLiteral("yes")));
    c.feedback.setQuestionsAllowed(true);
    CtlProgress progress(QStringLiteral("upgrade"), 1, false);
    c.feedback.setProgress(&progress);
    const bool remote = c.parser.isSet(QStringLiteral("remote"));
    const bool ok = remote ? c.data()->remoteUpgrade() : c.data()->firmwareUpgrde();
    progress.finish();
    c.feedback.setProgress(nullptr);
    c.feedback.setQuestionsAllowed(false);
    if (!ok) {
        if (c.feedback.couldNotAsk())
            throw CtlError{CtlExit::Declined,
                           QStringLiteral("confirmation needed, but nobody can answer here: add "
                                          "--yes")};
        if (c.feedback.declined())
            throw CtlError{CtlExit::Declined, QStringLiteral("not confirmed; nothing was changed")};
        throw CtlError{CtlExit::Failed,
                       c.feedback.lastNotice().isEmpty()
                           ? QStringLiteral("the upgrade was not done")
                           : QStringLiteral("upgrade failed: %1").arg(c.feedback.lastNotice())};
    }
    out() << c.feedback.lastNotice() << '\n';
    out().flush();
}

void cmdReset(Context& c)
{
    c.feedback.beginFlow();
    c.feedback.setAssumeYes(c.parser.isSet(QStringLiteral("yes")));
    c.feedback.setQuestionsAllowed(true);
    CtlProgress progress(QStringLiteral("reset"), 1, false);
    c.feedback.setProgress(&progress);
    const bool ok = c.data()->factoryReset();
    c.feedback.setQuestionsAllowed(false);
    if (ok)
        c.session->reload();
    progress.finish();
    c.feedback.setProgress(nullptr);
    if (!ok) {
        if (c.feedback.couldNotAsk())
            throw CtlError{CtlExit::Declined,
                           QStringLiteral("confirmation needed, but nobody can answer here: add "
                                          "--yes")};
        if (c.feedback.declined())
            throw CtlError{CtlExit::Declined, QStringLiteral("not confirmed; nothing was changed")};
        throw CtlError{CtlExit::Failed, c.feedback.lastNotice().isEmpty()
                                            ? QStringLiteral("the factory reset was not done")
                                            : c.feedback.lastNotice()};
    }
    out() << "Factory reset done\n";
    out().flush();
}

void cmdMeasure(Context& c)
{
    const QCommandLineParser& p = c.parser;
    auto number = [&](const QString& text, const char* what, int lo, int hi) {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (!ok || v < lo || v > hi)
            usageError(QStringLiteral("measure: %1 must be %2..%3, not '%4'")
                           .arg(QLatin1String(what))
                           .arg(lo)
                           .arg(hi)
                           .arg(text));
        return v;
    };
    CtlMeasureOptions o;
    o.output = number(c.args.at(0), "OUT", 1, 16) - 1;
    if (p.isSet(QStringLiteral("positions")))
        o.positions = number(p.value(QStringLiteral("positions")), "--positions", 1, 32);
    if (p.isSet(QStringLiteral("reference")))
        o.reference = number(p.value(QStringLiteral("reference")), "--reference", 1, 16) - 1;
    if (p.isSet(QStringLiteral("input")))
        o.source = number(p.value(QStringLiteral("input")), "--input", 0, 4);
    o.file = p.value(QStringLiteral("file"));
    o.playback = p.value(QStringLiteral("play"));
    o.capture = p.value(QStringLiteral("mic"));
    o.bypass = p.isSet(QStringLiteral("bypass"));
    o.yes = p.isSet(QStringLiteral("yes"));
    ctlMeasure(*c.session, o);
}

struct Entry
{
    Command command;
    std::function<void(Context&)> run;
};

const QList<Entry>& commands()
{
    static const QList<Entry> table = {
        {{"list",
          "list",
          "Lists every connected unit on every bus (USB and the virtual bus of "
          "simulated units):\nproduct id, family, serial number, manufacturer "
          "and product, tab-separated.",
          {},
          false,
          false},
         cmdList},
        {{"info",
          "info [--serial S]",
          "Identity, channel counts, capabilities, firmware version, product model, stored "
          "presets\nwith their names, the current and the cabriolet preset.",
          {},
          true,
          false},
         cmdInfo},
        {{"backup",
          "backup FILE [--serial S]",
          "Saves every stored preset with its name into FILE, a whole-set file (.wdspcfg3 for "
          "the\n16/16 family, .wdspcfg2 for the 8/12 family) as the window writes it. The file "
          "is\nreplaced only when every preset was read.",
          {QStringLiteral("FILE")},
          true,
          false},
         cmdBackup},
        {{"restore",
          "restore FILE [--yes] [--serial S]",
          "Writes every preset of the whole-set FILE into its slot, with its name and the "
          "cabriolet\npreset. Asks first unless --yes.",
          {QStringLiteral("FILE")},
          true,
          true},
         cmdRestore},
        {{"export-preset",
          "export-preset N FILE [--serial S]",
          "Saves stored preset N (1..10) into the preset file FILE (.dspcfg3 / .dspcfg2).",
          {QStringLiteral("N"), QStringLiteral("FILE")},
          true,
          false},
         cmdExportPreset},
        {{"import-preset",
          "import-preset FILE N [--serial S]",
          "Writes the preset file FILE into preset N (1..10), then recalls it, as the window "
          "does.",
          {QStringLiteral("FILE"), QStringLiteral("N")},
          true,
          false},
         cmdImportPreset},
        {{"dump",
          "dump [--json] [--serial S]",
          "Every parameter of the working image as KEY = VALUE UNIT lines, or as JSON.",
          {},
          true,
          false},
         cmdDump},
        {{"get",
          "get KEY [--serial S]",
          "Prints one parameter with its unit.",
          {QStringLiteral("KEY")},
          true,
          false},
         cmdGet},
        {{"set",
          "set KEY VALUE | set KEY=VALUE [--serial S]",
          "Changes one parameter within the window's limits (a value beyond them is refused; "
          "one\nbetween its steps is rounded as the window rounds it, which is reported) and "
          "waits\nuntil the unit has taken it.",
          {QStringLiteral("KEY"), QStringLiteral("VALUE")},
          true,
          false},
         cmdSet},
        {{"upgrade",
          "upgrade FILE [--remote] [--yes] [--serial S]",
          "Upgrades the DSP's firmware from FILE (*_APP_V*.bin), or with --remote that of the "
          "remote\nunit (Remote*.bin). Asks first unless --yes.",
          {QStringLiteral("FILE")},
          true,
          true},
         cmdUpgrade},
        {{"reset",
          "reset [--yes] [--serial S]",
          "Restores the unit's factory settings; every preset is erased. Asks first unless "
          "--yes.",
          {},
          true,
          true},
         cmdReset},
        {{"measure",
          "measure OUT [--positions N] [--file F] [--reference R] [--input S] [--play DEV]\n"
          "        [--mic DEV] [--bypass] [--yes] [--serial S]",
          "Measures output OUT (1..16): a sweep played into input S (the source index, "
          "default 2),\nonly OUT open, between timing markers on output R (default 1, a "
          "tweeter); every other\noutput muted meanwhile, and the unit's settings given back "
          "afterwards. Prints the\nverdict, arrival, SNR, latency and clock drift of each "
          "position; with --positions N\nasks before each (unless --yes) and power-averages "
          "them. --file F saves the response\nas text (frequency, dB, phase) and the impulse "
          "as WAV beside it (F-N.wav per position).\n--bypass measures without the output's "
          "EQ, delay and polarity (its crossover stays).\nDevices: the unit's virtual line "
          "and microphone when it has them, else the defaults.",
          {QStringLiteral("OUT")},
          true,
          false},
         cmdMeasure},
    };
    return table;
}

const Entry* findCommand(const QString& name)
{
    for (const Entry& e : commands())
        if (name == QLatin1String(e.command.name))
            return &e;
    return nullptr;
}

QString commandHelp(const Command& cmd)
{
    QString text = QStringLiteral("Usage: ruvoctl %1\n\n%2\n")
                       .arg(QLatin1String(cmd.synopsis), QLatin1String(cmd.description));
    const QString name = QLatin1String(cmd.name);
    if (name == QLatin1String("get") || name == QLatin1String("set") ||
        name == QLatin1String("dump"))
        text += QLatin1Char('\n') + QLatin1String(kKeyHelp);
    if (cmd.usesUnit)
        text += QStringLiteral("\n--serial S   the unit with USB serial number S (see 'ruvoctl "
                               "list')\n");
    return text;
}

int run(const QStringList& args, CtlFeedback& feedback)
{
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
        if (args.isEmpty()) {
            std::fputs(kUsage, stderr);
            return CtlExit::Usage;
        }
        std::fputs(kUsage, stdout);
        return CtlExit::Ok;
    }
    const Entry* entry = findCommand(args.first());
    if (!entry)
        usageError(QStringLiteral("unknown command '%1' (see 'ruvoctl --help')").arg(args.first()));
    const Command& cmd = entry->command;

    QCommandLineParser p;
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("This help."));
    p.addOption(help);
    const QString name = QLatin1String(cmd.name);
    if (cmd.usesUnit)
        p.addOption(
            {QStringLiteral("serial"), QStringLiteral("Unit serial number."), QStringLiteral("S")});
    if (cmd.confirms)
        p.addOption({QStringLiteral("yes"), QStringLiteral("No confirmation.")});
    if (name == QLatin1String("dump"))
        p.addOption({QStringLiteral("json"), QStringLiteral("JSON output.")});
    if (name == QLatin1String("upgrade"))
        p.addOption({QStringLiteral("remote"), QStringLiteral("The remote unit's firmware.")});
    if (name == QLatin1String("measure")) {
        for (const char* o : {"positions", "file", "reference", "input", "play", "mic"})
            p.addOption({QLatin1String(o), QLatin1String(o), QStringLiteral("V")});
        p.addOption({QStringLiteral("bypass"), QStringLiteral("Without EQ, delay, polarity.")});
        p.addOption({QStringLiteral("yes"), QStringLiteral("No questions.")});
    }

    // A negative value ("set out3.level -3.5") is a value, not an option.
    QStringList argv{QStringLiteral("ruvoctl")};
    bool valueNext = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        static const QRegularExpression number(QStringLiteral("^-[0-9.]"));
        if (name == QLatin1String("set") && number.match(a).hasMatch() && !valueNext) {
            argv << QStringLiteral("--") << args.mid(i);
            break;
        }
        valueNext = a == QLatin1String("--serial");
        argv << a;
    }
    if (!p.parse(argv))
        usageError(QStringLiteral("%1: %2").arg(name, p.errorText()));
    if (p.isSet(help)) {
        std::fputs(qPrintable(commandHelp(cmd)), stdout);
        return CtlExit::Ok;
    }
    QStringList positional = p.positionalArguments();
    if (name == QLatin1String("set") && positional.size() == 1 &&
        positional.first().contains(QLatin1Char('='))) {
        const QString both = positional.takeFirst();
        const int eq = int(both.indexOf(QLatin1Char('=')));
        positional << both.left(eq) << both.mid(eq + 1);
    }
    if (positional.size() != cmd.positionals.size())
        usageError(QStringLiteral("%1 takes %2 (see 'ruvoctl %1 --help')")
                       .arg(name, cmd.positionals.isEmpty()
                                      ? QStringLiteral("no arguments")
                                      : cmd.positionals.join(QLatin1Char(' '))));

    Context c{p, positional, feedback};
    if (!cmd.usesUnit) {
        entry->run(c);
        return CtlExit::Ok;
    }
    CtlLock lock;
    QString reason;
    if (!lock.acquire(&reason))
        throw CtlError{CtlExit::Busy, reason};
    CtlSession session(&feedback);
    c.session = &session;
    session.open(p.value(QStringLiteral("serial")));
    entry->run(c);
    return CtlExit::Ok;
}

} // namespace

int runCtl(const QStringList& args)
{
    CtlFeedback feedback;
    DeviceFeedback* previous = DeviceFeedback::install(&feedback);
    int code = CtlExit::Ok;
    try {
        code = run(args, feedback);
    } catch (const CtlError& e) {
        std::fprintf(stderr, "ruvoctl: %s\n", qPrintable(e.message));
        code = e.code;
    }
    std::fflush(stdout);
    DeviceFeedback::install(previous);
    return code;
}

int ctlMain(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ruvoctl"));
    // The device layer's diagnostics would bury the one-line reason of a failure. Rules in
    // QT_LOGGING_RULES are applied after these, so "*.debug=true" there shows them again.
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    return runCtl(app.arguments().mid(1));
}

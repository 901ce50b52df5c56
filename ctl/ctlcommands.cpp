/*
 * Implements the ruvoctl commands from argument parsing to exit code. ctlMain starts Qt and passes
 * the arguments to runCtl, which installs the feedback object, calls run and turns a thrown
 * CtlError into a message on stderr and a code. run looks the command up in the table of
 * commands(), registers the options it takes, checks the argument count and, for a command that
 * uses a unit, takes the lock before it opens the session. The command function then gets
 * everything through a Context. Failures leave by throwing CtlError, so reaching the end of a
 * command function means exit code 0.
 */
#include "ctlcommands.h"

#include "biquad.h"
#include "ctlerror.h"
#include "ctlfeedback.h"
#include "ctllock.h"
#include "ctlmeasure.h"
#include "ctlprogress.h"
#include "ctlsession.h"
#include "datamanager.h"
#include "diagnostics.h"
#include "dspdevice.h"
#include "filekind.h"
#include "filtertext.h"
#include "hidbus.h"
#include "namebytes.h"
#include "paramcatalog.h"
#include "paramkeyname.h"
#include "paramsnapshot.h"
#include "paramwriter.h"
#include "presettransfer.h"
#include "ruvoversion.h"
#include "scenefile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Written by hand, apart from the table in commands(): a command or option added there does not
// appear in this text by itself.
const char* const kUsage =
    "Usage: ruvoctl <command> [options] [arguments]\n"
    "\n"
    "Works on a RUVO car-audio DSP (USB vendor 0x2018) without the window.\n"
    "\n"
    "Commands:\n"
    "  list                       every connected unit on every bus\n"
    "  info [--json]              identity, firmware, channels and presets of a unit\n"
    "  backup FILE                all stored presets into a whole-set file\n"
    "  restore FILE               all presets of a whole-set file onto the unit\n"
    "  export-preset N FILE       stored preset N (1..10) into a preset file\n"
    "  import-preset FILE N       a preset file into preset N (1..10)\n"
    "  dump [--json]              every parameter of the working image\n"
    "  get KEY [--json]           one parameter\n"
    "  set KEY VALUE | KEY=VALUE  change one parameter\n"
    "  import-filters FILE OUT    a filter text onto the EQ of output OUT\n"
    "  export-filters OUT FILE    the EQ of output OUT as filter text\n"
    "  upgrade FILE [--remote]    firmware upgrade\n"
    "  reset                      factory reset\n"
    "  measure OUT [--positions N] [--file F] [--calibration CAL]\n"
    "                             the response of one output, through the microphone\n"
    "\n"
    "Options of the commands that use a unit: --serial S (the unit with that USB serial\n"
    "number), --yes (no confirmation). 'ruvoctl <command> --help' tells more;\n"
    "'ruvoctl --version' prints the version.\n"
    "\n"
    "Exit codes: 0 done, 1 the unit failed, 2 bad command line, key or value, 3 no unit,\n"
    "4 unit busy (RUVO or another ruvoctl), 5 file cannot be read or written, 6 not\n"
    "confirmed.\n";

// The keys' help, its names taken from the parameter catalogue.
QString keyHelp()
{
    // Joins the names of all catalogue rows of one place. The separator " ." makes the list read
    // as suffixes of the key prefix printed before it, so two names x and y after "out<c>." become
    // "out<c>.x .y".
    const auto names = [](ParamPlace place, int band, const char* sep) {
        QStringList list;
        // nameOn gives null for a row that has no name on this band, and such a row is left out.
        // This is how one place can list different names for an EQ band and for a crossover band.
        for (const ParamRow& r : ParamCatalog::rows())
            if (const char* n = ParamCatalog::nameOn(r, band); r.place == place && n)
                list << QLatin1String(n);
        return list.join(QLatin1String(sep));
    };
    // A name column, then notes from column 47.
    const auto line = [](const QString& keys, const char* note = "") {
        // The two leading spaces count towards the 46 columns, which is why a note begins at
        // column 47. Keys longer than that are not cut, since leftJustified only pads; their note
        // follows directly.
        const QString text = QStringLiteral("  ") + keys;
        return (*note ? text.leftJustified(46) + QLatin1String(note) : text) + QLatin1Char('\n');
    };
    QString text = QStringLiteral("Keys count channels, bands, mixer inputs and sources from 1:\n");
    text += line(QStringLiteral("out<c>.") + names(ParamPlace::Output, 0, " ."));
    text += line(QStringLiteral("out<c>.eq<b>.") + names(ParamPlace::Band, 0, " ."),
                 "(b = 1..31; type 0 peaking, 8 all-pass)");
    // The names are taken from the high-pass band once and printed for both the hpf and the lpf
    // line.
    const QString crossover = names(ParamPlace::Band, ParamKey::HpfBand, " .");
    text += line(QStringLiteral("out<c>.hpf.") + crossover,
                 "(type 0 Butterworth, 1 Bessel, 2 Linkwitz;");
    text += line(QStringLiteral("out<c>.lpf.") + crossover, " order 0 off, n = 6n dB per octave;");
    text += line(QString(), " Linkwitz takes even orders only)");
    text += line(QStringLiteral("mix.out<c>.in<i>.src<s>.") + names(ParamPlace::Mix, 0, " ."),
                 "(s = 1..5)");
    // The device-wide keys, a line per group ("sub.", "noise."); a lone key joins the next.
    QStringList pending;
    QString group;
    // Groups follow the order of the catalogue rows: a line ends where the prefix changes, so rows
    // of one group must stand next to each other there to share a line.
    for (const ParamRow& r : ParamCatalog::rows()) {
        if (r.place != ParamPlace::Global)
            continue;
        const QString name = QLatin1String(r.name);
        // A name without a dot is its own prefix, so it forms a group of one key.
        const QString prefix = name.section(QLatin1Char('.'), 0, 0);
        // A line is closed only when it holds at least two keys. With the rows a, sub.x, sub.y,
        // noise.z the lone a stays pending when sub begins, and the line "a sub.x sub.y" is
        // printed when noise begins.
        if (!group.isEmpty() && prefix != group && pending.size() > 1) {
            text += line(pending.join(QLatin1Char(' ')));
            pending.clear();
        }
        group = prefix;
        pending << name;
    }
    // The loop prints a group when the next one starts, so the last group is still pending here.
    text += line(pending.join(QLatin1Char(' ')));
    return text +
           QStringLiteral("Values: dB, ms, Hz, degrees; on/off or 1/0 for switches; speaker type "
                          "code 0..28;\nsource index 0 high-level, 1 low-level, 2 Bluetooth/AUX, "
                          "3 SPDIF, 4 coaxial.\n");
}

// What run and the help texts need to know of a command. The fields are filled by position in
// commands(), so their order here must match the braces there.
struct Command
{
    const char* name;
    // More than display text: exitCodesHelp searches it for "--file" and "--yes" to decide which
    // exit codes to list. It does not register options; run does that.
    const char* synopsis;
    const char* description;
    // The names of the required arguments in order. run refuses a command line with another count,
    // so a command may use args.at(i) for these without a check of its own.
    QStringList positionals;
    // When false, run calls the command without a lock and without a session, and --serial is not
    // an accepted option.
    bool usesUnit;
    // Makes run accept --yes and the help list exit code 6. It does not ask by itself: the command
    // function has to call confirm or let the device layer ask.
    bool confirms;
};

// One shared stream for all normal output. It has a buffer of its own on top of the C stream, so
// commands flush it before they return; the fflush in runCtl does not reach text still held here.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Does not return: it throws with exit code 2. Callers rely on this and go on after the call as if
// the tested value were valid.
void usageError(const QString& message)
{
    throw CtlError{CtlExit::Usage, message};
}

// Text that came from a unit or a file (names, USB strings, paths), safe on a terminal.
QString safe(const QString& text)
{
    return NameBytes::escapeControls(text);
}

// --- Values ---------------------------------------------------------------------------------

QString formatValue(double v)
{
    // The image holds 32-bit floats: seven significant digits say all they carry.
    QString text = QString::number(v, 'g', 7);
    // A negative zero prints as "-0" in this format. A tiny negative value such as -1e-9 keeps its
    // sign and exponent, as it is not zero.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

double jsonValue(double v)
{
    return formatValue(v).toDouble();
}

// Turns the typed text into a number without looking at the unit: limits and steps are left to
// cmdSet. Spaces around the text and its case do not matter. A switch takes words or 1 and 0, and
// anything else ends in usageError.
double parseValue(const ParamKey& key, const QString& text)
{
    const QString t = text.trimmed().toLower();
    // The words count for switches only. For another key "on" falls through to the number parser
    // and is refused there.
    if (key.isSwitch()) {
        if (t == QLatin1String("on") || t == QLatin1String("true") || t == QLatin1String("yes"))
            return 1.0;
        if (t == QLatin1String("off") || t == QLatin1String("false") || t == QLatin1String("no"))
            return 0.0;
    }
    bool ok = false;
    // The C locale makes the decimal separator a point whatever the system's language is, so a
    // script works the same on every machine.
    const double v = QLocale::c().toDouble(t, &ok);
    // The finite test is separate because "inf" and "nan" can parse as numbers, and neither may
    // reach the range check or the unit.
    if (!ok || !std::isfinite(v))
        usageError(QStringLiteral("%1: '%2' is not a value (a number%3 is expected)")
                       .arg(ParamKeyName::format(key), text,
                            key.isSwitch() ? QStringLiteral(", on or off") : QString()));
    // A switch typed as a number has to be exactly 0 or 1: "1.0" passes, "0.5" is refused rather
    // than rounded.
    if (key.isSwitch() && v != 0.0 && v != 1.0)
        usageError(QStringLiteral("%1: '%2' is not a value (on, off, 1 or 0 is expected)")
                       .arg(ParamKeyName::format(key), text));
    return v;
}

// One parameter in JSON: {"value"[, "unit"]}.
// The unit after a value: " dB", " ms"; a degree sign goes straight after the number.
QString unitSuffix(const ParamKey& key)
{
    const QString unit = ParamKeyName::unit(key.kind);
    if (unit.isEmpty() || unit.startsWith(QChar(0x00B0)))
        return unit;
    return QLatin1Char(' ') + unit;
}

QJsonObject jsonEntry(const ParamKey& key, double v)
{
    QJsonObject entry{{QStringLiteral("value"), jsonValue(v)}};
    const QString unit = ParamKeyName::unit(key.kind);
    // Keys without a unit get no "unit" member at all, not an empty one, so a reader of the JSON
    // must treat it as optional.
    if (!unit.isEmpty())
        entry.insert(QStringLiteral("unit"), unit);
    return entry;
}

// The text form of a value in all listings: -3.5 on a dB key gives "-3.5 dB", 180 on a degree key
// gives "180°", and a key without a unit gives the bare number.
QString withUnit(const ParamKey& key, double v)
{
    return formatValue(v) + unitSuffix(key);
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
    // An id that is not listed is still reported, so list and info work on it instead of failing.
    default:
        return QStringLiteral("unknown");
    }
}

// Pads to at least four digits: 257 gives "0x0101". A larger value is not cut.
QString hex4(int v)
{
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0'));
}

// The mixer inputs a key may name on this unit.
int mixInputs(const DSPDevice* dev)
{
    // The smaller of the two counts applies, because a mixer key must exist on the unit and in the
    // data model. cmdDump and unitKey both use this number, so what a dump lists is also what get
    // and set accept.
    return qMin(dev->inputCount(), int(DataManager::ChannelCount));
}

// Parses a key and checks that it exists on this unit, so that the callers can read or write it
// without bounds checks. Both failures are usage errors, with separate messages for a misspelt key
// and for one the unit is too small for.
ParamKey unitKey(const DSPDevice* dev, const QString& name)
{
    const ParamKey key = ParamKeyName::parse(name);
    if (!key.isValid())
        usageError(QStringLiteral("unknown key '%1' (see 'ruvoctl get --help')").arg(name));
    // A negative channel marks a device-wide key and passes on any unit. Channels and inputs are
    // zero-based here: with 8 outputs, channels 0 to 7 pass and 8, typed as out9, does not. The
    // input test applies to mixer keys only, as index has another meaning for the others.
    const bool onUnit = (key.channel < 0 || key.channel < dev->outputCount()) &&
                        (!key.isMixKind() || key.index < mixInputs(dev));
    if (!onUnit)
        usageError(QStringLiteral("key '%1' is not on this unit (%2 outputs, %3 inputs)")
                       .arg(name)
                       .arg(dev->outputCount())
                       .arg(dev->inputCount()));
    return key;
}

// Converts the preset number people type into the zero-based slot used by the transfers: "1" gives
// 0 and "10" gives 9. Empty text, "0" and trailing letters are refused.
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
    // Tested before the terminal, so that a script without one can run with --yes.
    if (p.isSet(QStringLiteral("yes")))
        return;
    // Asking where no answer can come is refused up front. It ends with the same code 6 as a "no",
    // but its message tells how to go on.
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
    // Refers to the parser local to run, which outlives the command call. Ask it only for options
    // that run registers for the command in question.
    QCommandLineParser& parser;
    // The positional arguments after run has removed the marks of negative values and split
    // KEY=VALUE, so their count matches Command::positionals.
    QStringList args;
    CtlFeedback& feedback;
    // Owned by run. It stays null for a command whose usesUnit is false, and dev() and data() must
    // not be called there, since they dereference it.
    CtlSession* session = nullptr;

    DSPDevice* dev() const { return session->device(); }
    DataManager* data() const { return session->data(); }
};

// Works from the bus enumeration alone, without lock or session, so it can run while another
// process uses a unit. One tab-separated row is printed per unit.
void cmdList(Context&)
{
    int count = 0;
    for (HidBus* bus : HidBuses::all()) {
        for (const HidBus::Unit& u : bus->units(DSPDevice::VendorId)) {
            // Empty strings are replaced by a visible word so that each row keeps its five
            // columns. An empty product string is shown as the unit being in use.
            out() << hex4(u.productId) << '\t' << familyOf(u.productId) << '\t'
                  << (u.serial.isEmpty() ? QStringLiteral("-") : safe(u.serial)) << '\t'
                  << (u.manufacturer.isEmpty() ? QStringLiteral("-") : safe(u.manufacturer)) << '\t'
                  << (u.product.isEmpty() ? QStringLiteral("(in use)") : safe(u.product)) << '\n';
            ++count;
        }
    }
    out().flush();
    // Finding nothing is an error with code 3, so a script can test for a connected unit by the
    // exit code alone.
    if (count == 0)
        throw CtlError{CtlExit::NoDevice, QStringLiteral("no DSP connected")};
}

// Has two ends: a unit in its loader is described by its USB identity and state only, and the
// function returns before it asks for channels, presets or firmware. For the rest, the values are
// collected first and then printed either as JSON or as lines.
void cmdInfo(Context& c)
{
    DSPDevice* dev = c.dev();
    DataManager* data = c.data();
    const bool json = c.parser.isSet(QStringLiteral("json"));
    // The value goes through safe here, so callers may pass device strings as they are. The label
    // is padded to 18 columns.
    auto line = [](const char* label, const QString& value) {
        out() << QString::fromLatin1(label).leftJustified(18) << safe(value) << '\n';
    };
    // What the product id and the USB strings tell: all that a unit in its loader tells.
    QJsonObject doc{{QStringLiteral("productId"), hex4(dev->productId())},
                    {QStringLiteral("family"), familyOf(quint16(dev->productId()))},
                    {QStringLiteral("serial"), dev->serialNumberString()},
                    {QStringLiteral("manufacturer"), dev->manufacturerString()},
                    {QStringLiteral("product"), dev->productString()}};
    // Captures the document by reference, so it prints what has been inserted up to the moment it
    // is called.
    auto printJson = [&doc] {
        out() << QJsonDocument(doc).toJson(QJsonDocument::Indented);
        out().flush();
    };
    auto printUsbIdentity = [&] {
        line("Product id:", QStringLiteral("%1 (%2 family)")
                                .arg(hex4(dev->productId()), familyOf(quint16(dev->productId()))));
        line("Serial:", dev->serialNumberString());
        line("Manufacturer:", dev->manufacturerString());
        line("Product:", dev->productString());
    };
    // Must stay ahead of everything read from data below: in this state the output is limited to
    // what is already in doc and in the USB strings.
    if (dev->isInLoader()) {
        if (json) {
            doc.insert(QStringLiteral("state"), QStringLiteral("in loader"));
            printJson();
            return;
        }
        printUsbIdentity();
        line("State:", QStringLiteral("in loader (a firmware upgrade did not finish; 'ruvoctl "
                                      "upgrade FILE' finishes it)"));
        out().flush();
        return;
    }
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
    // Both are zero-based slots, with a negative value for none. The outputs below add 1 or print
    // "none" or null accordingly.
    const int current = data->activeSceneIfStored();
    const int cabriolet = data->cabrioletSceneIfSupported();
    const QVector<bool> stored = data->storedScenes();
    const QStringList names = data->sceneNames();
    if (json) {
        QJsonArray presets;
        // Empty slots are skipped but the numbers stay those of the slots: with only the first and
        // third stored, the presets are numbered 1 and 3. names.value gives an empty name where
        // the list is shorter than the slots.
        for (int i = 0; i < stored.size(); ++i)
            if (stored.at(i))
                presets.append(QJsonObject{{QStringLiteral("number"), i + 1},
                                           {QStringLiteral("name"), names.value(i)}});
        // "major.minor.patch" of the firmware word (bits 16..23, 8..15, 0..7), null before the
        // unit has told it.
        const quint32 v = dev->firmwareVersion();
        // A word of 0x010203 gives "1.2.3". The shift binds tighter than the mask, so each part is
        // one byte in decimal.
        const QJsonValue firmware = dev->isDevInfoValid() ? QJsonValue(QStringLiteral("%1.%2.%3")
                                                                           .arg(v >> 16 & 0xFF)
                                                                           .arg(v >> 8 & 0xFF)
                                                                           .arg(v & 0xFF))
                                                          : QJsonValue();
        // A preset number, or null where there is none.
        auto preset = [](int slot) {
            return slot >= 0 ? QJsonValue(slot + 1) : QJsonValue();
        };
        doc.insert(QStringLiteral("productModel"), dev->productModelName());
        // The display text stands beside firmwareVersion, which is the form meant for comparing:
        // it has a fixed pattern or is null.
        doc.insert(QStringLiteral("firmware"), dev->versionText());
        doc.insert(QStringLiteral("firmwareVersion"), firmware);
        doc.insert(QStringLiteral("outputs"), dev->outputCount());
        doc.insert(QStringLiteral("highInputs"), dev->highInputCount());
        doc.insert(QStringLiteral("lowInputs"), dev->lowInputCount());
        doc.insert(QStringLiteral("capabilities"), QJsonArray::fromStringList(caps));
        doc.insert(QStringLiteral("currentPreset"), preset(current));
        doc.insert(QStringLiteral("cabrioletPreset"), preset(cabriolet));
        doc.insert(QStringLiteral("presets"), presets);
        printJson();
        return;
    }
    printUsbIdentity();
    line("Product model:", dev->productModelName());
    line("Firmware:", dev->versionText());
    line("Outputs:", QString::number(dev->outputCount()));
    line("Inputs:", QStringLiteral("%1 high-level, %2 low-level")
                        .arg(dev->highInputCount())
                        .arg(dev->lowInputCount()));
    line("Capabilities:",
         caps.isEmpty() ? QStringLiteral("none") : caps.join(QStringLiteral(", ")));
    line("Current preset:", current >= 0 ? QString::number(current + 1) : QStringLiteral("none"));
    line("Cabriolet preset:",
         cabriolet >= 0 ? QString::number(cabriolet + 1) : QStringLiteral("none"));
    out() << "Stored presets:\n";
    int count = 0;
    // Same walk over the slots as in the JSON branch, counting the rows so that an empty set can
    // be reported as "none" instead of ending after the heading.
    for (int i = 0; i < stored.size(); ++i) {
        if (!stored.at(i))
            continue;
        out() << "  " << QString::number(i + 1).rightJustified(2) << "  " << safe(names.value(i))
              << '\n';
        ++count;
    }
    if (count == 0)
        out() << "  none\n";
    out().flush();
}

void cmdDump(Context& c)
{
    // The list is built for this unit's size, so the dump holds no keys of outputs or mixer inputs
    // it lacks.
    const QList<ParamKey> keys = ParamKeyName::allKeys(c.dev()->outputCount(), mixInputs(c.dev()));
    if (!c.parser.isSet(QStringLiteral("json"))) {
        for (const ParamKey& key : keys)
            out() << ParamKeyName::format(key) << " = " << withUnit(key, c.data()->value(key))
                  << '\n';
        out().flush();
        return;
    }
    // QJsonObject keeps its members sorted by name, so the JSON order differs from the order of
    // the plain listing.
    QJsonObject params;
    for (const ParamKey& key : keys)
        params.insert(ParamKeyName::format(key), jsonEntry(key, c.data()->value(key)));
    const QJsonObject unit{{QStringLiteral("productId"), hex4(c.dev()->productId())},
                           {QStringLiteral("serial"), c.dev()->serialNumberString()},
                           {QStringLiteral("outputs"), c.dev()->outputCount()},
                           {QStringLiteral("inputs"), c.dev()->inputCount()}};
    const QJsonObject doc{{QStringLiteral("unit"), unit}, {QStringLiteral("parameters"), params}};
    out() << QJsonDocument(doc).toJson(QJsonDocument::Indented);
    out().flush();
}

// Reads the value from the session's data. The key is checked first, so an unknown one leaves
// standard output empty.
void cmdGet(Context& c)
{
    const ParamKey key = unitKey(c.dev(), c.args.at(0));
    if (c.parser.isSet(QStringLiteral("json"))) {
        QJsonObject entry = jsonEntry(key, c.data()->value(key));
        // The key is written back in its formatted form, which need not be the spelling that was
        // typed.
        entry.insert(QStringLiteral("key"), ParamKeyName::format(key));
        out() << QJsonDocument(entry).toJson(QJsonDocument::Indented);
        out().flush();
        return;
    }
    out() << withUnit(key, c.data()->value(key)) << '\n';
    out().flush();
}

// Linkwitz-Riley filters exist in even orders only (12, 24, 36, 48 dB per octave): a set that
// would leave a crossover Linkwitz with an odd order is refused, as the window offers none.
void refuseUndefinedCrossover(Context& c, const ParamKey& key, double requested)
{
    // The rule concerns a pair of values of which one is being set. The requested value is
    // combined with the partner's present value from the working image; keys of other kinds return
    // at once.
    const bool order = key.kind == ParamKey::FilterOrder;
    if (!order && key.kind != ParamKey::FilterCharacteristic)
        return;
    const ParamKey orderKey = ParamKey::filterOrder(key.channel, key.index);
    const ParamKey typeKey = ParamKey::filterCharacteristic(key.channel, key.index);
    const int n = int(std::lround(order ? requested : c.data()->value(orderKey)));
    const int t = int(std::lround(order ? c.data()->value(typeKey) : requested));
    // An order below 1 means the filter is off, so any type may go with it. Type 2 with order 3 is
    // refused, while the same order with type 0 is left to isDefinedCrossover like any other pair.
    if (n < 1 || CurveMath::isDefinedCrossover(t, n))
        return;
    // The message depends on which half was typed: a bad order gets the list of valid ones, a type
    // change is told which order stands in its way. Changing from Butterworth order 3 to Linkwitz
    // order 4 therefore needs the order set first.
    if (order)
        usageError(
            QStringLiteral("%1: %2 is no Linkwitz order (2, 4, 6 or 8; %3 is 2)")
                .arg(ParamKeyName::format(key), c.args.at(1), ParamKeyName::format(typeKey)));
    usageError(QStringLiteral("%1: Linkwitz takes an even order; %2 is %3")
                   .arg(ParamKeyName::format(key), ParamKeyName::format(orderKey))
                   .arg(n));
}

// Runs all its checks before the write, so a refused value leaves the unit as it was. After the
// write it waits for the queue, reads the value back and prints what was really set, followed by
// the linked keys that changed with it.
void cmdSet(Context& c)
{
    const ParamKey key = unitKey(c.dev(), c.args.at(0));
    const double requested = parseValue(key, c.args.at(1));
    // The window's controls end at these limits; a value beyond them is no edit it could make.
    const ParamRange range = c.data()->range(key);
    // The limits come from the data for this very key. Refusing here, rather than clamping, keeps
    // a typing error from turning into an extreme setting.
    if (!range.contains(requested))
        usageError(QStringLiteral("%1: %2 is outside %3..%4%5")
                       .arg(ParamKeyName::format(key), c.args.at(1), formatValue(range.min),
                            formatValue(range.max), unitSuffix(key)));
    // Two values and nothing between (polarity 0 or 180 degrees, band type 0 peaking or 8
    // all-pass): the window's control is a choice of the two, so no step rounds to them.
    const bool choice = range.step > 0.0 && range.step >= range.max - range.min;
    // With a range of 0 to 180 and a step of 180 the step covers the whole range, so 90 is refused
    // instead of being rounded to an end. The exact comparison is fine for whole numbers. A step
    // of 0 does not count as such a choice.
    if (choice && requested != range.min && requested != range.max)
        usageError(QStringLiteral("%1: %2 is not a value (%3 or %4 is expected)")
                       .arg(ParamKeyName::format(key), c.args.at(1), formatValue(range.min),
                            formatValue(range.max)));
    refuseUndefinedCrossover(c, key, requested);
    // The one key named, as its control edits it, with the strips' link rules (the window's
    // current EQ group plays no part). The partners' values that changed are told as well
    // (a speaker type's default crossover on the key's own channel is not a partner's).
    QVector<ParamKey> followed;
    // No receiver object is given, so nothing ends this connection automatically. The lambda
    // refers to locals of this function, hence the explicit disconnect after the write.
    const QMetaObject::Connection watch =
        QObject::connect(c.data(), &DataManager::paramChanged, [&](const ParamKey& k, double) {
            // A key can be reported more than once during a single edit, and it is kept once. Keys
            // on the edited channel are left out, the edited key among them.
            if (k.channel != key.channel && !followed.contains(k))
                followed.append(k);
        });
    // Edit applies the link rules, unlike the Load mode that cmdImportFilters uses for its bands.
    ParamWriter::write(c.data(), {{key, requested}}, ParamWriter::Edit);
    // Ends the watch before the wait, so that changes arriving while the queue drains are not
    // listed as linked.
    QObject::disconnect(watch);
    // The process may end soon after this function, so the queued writes have to go out before
    // success is reported.
    c.session->drainWrites();
    const double now = c.data()->value(key);
    // Compared as text with seven digits, because the value read back may have passed through a
    // 32-bit float: 0.1 then differs from the typed double but not in its text. What remains is
    // real rounding to a step. It is a note on stderr, and the exit code stays 0.
    if (formatValue(now) != formatValue(requested))
        std::fprintf(stderr, "ruvoctl: %s: %s is not a step the unit takes; set to %s\n",
                     qPrintable(ParamKeyName::format(key)), qPrintable(formatValue(requested)),
                     qPrintable(withUnit(key, now)));
    out() << ParamKeyName::format(key) << " = " << withUnit(key, now) << '\n';
    // The signals arrive in the order of the edits. Sorting gives the output an order that does
    // not depend on it.
    std::sort(followed.begin(), followed.end(), ParamSnapshot::lessForListing);
    // Values are read again here rather than kept from the signal, so a key changed twice shows
    // its final value. Keys without a catalogue row are not printed.
    for (const ParamKey& k : std::as_const(followed))
        if (ParamCatalog::row(k))
            out() << ParamKeyName::format(k) << " = " << withUnit(k, c.data()->value(k))
                  << " (linked)\n";
    out().flush();
}

// Meant for kinds that are neither missing nor regular; both callers have dealt with those before
// they ask for this text.
QString kindText(FileKind kind)
{
    return kind == FileKind::Directory ? QStringLiteral("a directory")
                                       : QStringLiteral("not a regular file (a pipe, socket or "
                                                        "device)");
}

// A file argument to read: a plain file only, checked from its metadata before it is opened,
// so a named pipe or a device node cannot block the command.
void checkReadable(const QString& path)
{
    const FileKind kind = fileKindOf(path);
    if (kind == FileKind::Missing)
        throw CtlError{CtlExit::File, QStringLiteral("%1: no such file").arg(path)};
    if (kind != FileKind::Regular)
        throw CtlError{CtlExit::File, QStringLiteral("%1: %2").arg(path, kindText(kind))};
    // Opening is only a test of access, and the destructor closes the file again. It lets an
    // unreadable file fail before the user is asked or the unit is touched; the actual reader
    // opens the path anew.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw CtlError{CtlExit::File, QStringLiteral("%1: cannot be read").arg(path)};
}

// A file argument to write: new, or a plain file it replaces.
void checkWritable(const QString& path)
{
    // Looks at the kind only and creates nothing. A missing permission or a full disk shows up
    // later, when the file is written.
    const FileKind kind = fileKindOf(path);
    if (kind != FileKind::Missing && kind != FileKind::Regular)
        throw CtlError{CtlExit::File, QStringLiteral("%1: %2").arg(path, kindText(kind))};
}

// A transfer on the session's unit whose reload waits until the unit is fully loaded again.
void prepare(PresetTransfer& transfer, Context& c)
{
    // The pointer is copied into the lambda, so the callback does not depend on the Context. It
    // does need the session to live as long as the transfer, which holds because run owns the
    // session and the transfer is local to the command.
    CtlSession* session = c.session;
    transfer.setReload([session] { session->reload(); });
}

// Shows the transfer's steps on the command's progress bar.
void followSteps(PresetTransfer& transfer, CtlProgress* progress)
{
    // The bar is captured as a bare pointer with no object tied to its life, so it must still
    // exist whenever the transfer emits a step.
    QObject::connect(&transfer, &PresetTransfer::progress,
                     [progress](const PresetTransfer::Step& step) {
                         // Reloading is shown as a note without moving the count, since it is not
                         // a preset of its own. PresetsDone is passed over, and the other stages
                         // move the bar.
                         if (step.stage == PresetTransfer::Stage::Reloading)
                             progress->note(step.text());
                         else if (step.stage != PresetTransfer::Stage::PresetsDone)
                             progress->update(step.done, step.text());
                     });
}

// Slots are zero-based and the text counts from 1: slots 0 and 2 give "1, 3".
QString presetList(const QList<int>& presets)
{
    QStringList numbers;
    for (int slot : presets)
        numbers << QString::number(slot + 1);
    return numbers.join(QStringLiteral(", "));
}

// Ends a command whose presets were not all written: which were and which not.
void reportPresetWrites(const PresetTransfer::Result& r)
{
    // A preset written without its name also counts as incomplete. With both lists empty the
    // caller goes on to its success message.
    if (r.notWritten.isEmpty() && r.writtenWithoutName.isEmpty())
        return;
    QStringList parts;
    if (!r.written.isEmpty())
        parts << QStringLiteral("written: %1").arg(presetList(r.written));
    if (!r.writtenWithoutName.isEmpty())
        parts << QStringLiteral("written without their names: %1")
                     .arg(presetList(r.writtenWithoutName));
    // This part is present even when no preset failed, with "none", so that a run that only lost
    // names says so. Slots 0 and 1 written and 4 not gives "written: 1, 2; not written (...): 5".
    parts << QStringLiteral("not written (old settings and name kept): %1")
                 .arg(r.notWritten.isEmpty() ? QStringLiteral("none") : presetList(r.notWritten));
    throw CtlError{
        CtlExit::Failed,
        QStringLiteral("not every preset was written; %1").arg(parts.join(QStringLiteral("; ")))};
}

// The written preset the unit plays could not be recalled.
void reportReload(const PresetTransfer::Result& r, int slot)
{
    // Other reload results pass without a word. The exit code is 1 although the preset itself is
    // stored, because the unit is not playing it.
    if (r.reload == PresetTransfer::Reload::RecallFailed)
        throw CtlError{
            CtlExit::Failed,
            QStringLiteral("preset %1 was written but could not be recalled").arg(slot + 1)};
}

// The failures a read of presets from the unit into a file ends with.
void reportFileExport(const PresetTransfer::Result& r, const QString& path, bool wholeSet)
{
    // Returns only for Done. Causes on the unit's side give exit code 1, and statuses not named
    // here are reported as a write failure with code 5.
    switch (r.status) {
    case PresetTransfer::Status::Done:
        return;
    case PresetTransfer::Status::NoPresets:
        throw CtlError{CtlExit::Failed, QStringLiteral("the unit has no stored presets")};
    case PresetTransfer::Status::NotStored:
        throw CtlError{CtlExit::Failed,
                       QStringLiteral("preset %1 is not stored on the unit").arg(r.failedSlot + 1)};
    case PresetTransfer::Status::ReadFailed:
        // The longer text for a whole set tells that one unreadable preset prevented the entire
        // file.
        if (wholeSet)
            throw CtlError{CtlExit::Failed,
                           QStringLiteral("reading preset %1 failed; %2 was not written")
                               .arg(r.failedSlot + 1)
                               .arg(path)};
        throw CtlError{CtlExit::Failed,
                       QStringLiteral("reading preset %1 failed").arg(r.failedSlot + 1)};
    default:
        throw CtlError{CtlExit::File, QStringLiteral("cannot write %1").arg(path)};
    }
}

// Checks the path and the number of stored presets first, so neither failure draws a bar. The
// transfer then does the reading and writing, and reportFileExport throws before the success line
// if it did not end well.
void cmdBackup(Context& c)
{
    const QString path = c.args.at(0);
    checkWritable(path);
    const QVector<bool> stored = c.data()->storedScenes();
    // The number of occupied slots is the length of the bar, as a backup takes one step for each.
    const int presets = int(std::count(stored.cbegin(), stored.cend(), true));
    if (presets == 0)
        throw CtlError{CtlExit::Failed, QStringLiteral("the unit has no stored presets")};
    // The order of these declarations matters at the end of the function: locals are destroyed in
    // reverse, so the transfer goes first, then the scope, then the bar that both refer to.
    CtlProgress progress(QStringLiteral("backup"), presets);
    const CtlFeedback::ProgressScope progressScope(c.feedback, progress);
    PresetTransfer transfer(c.data(), c.dev());
    prepare(transfer, c);
    followSteps(transfer, &progress);
    const PresetTransfer::Result r = transfer.backup(path);
    reportFileExport(r, path, true);
    progress.finish();
    out() << "Saved " << r.presetCount << " presets to " << safe(path) << '\n';
    out().flush();
}

// The transfer checks the file and then calls back for consent before writing. The callback also
// creates the bar, so whether the bar exists afterwards tells whether the writing stage was
// reached.
void cmdRestore(Context& c)
{
    const QString path = c.args.at(0);
    checkReadable(path);
    // The bar starts once the file was found valid and the user agreed.
    std::optional<CtlProgress> progress;
    std::optional<CtlFeedback::ProgressScope> progressScope;
    PresetTransfer transfer(c.data(), c.dev());
    prepare(transfer, c);
    // Either returns true or leaves by an exception: a refusal thrown by confirm passes through
    // transfer.restore to runCtl and ends the command with code 6.
    const auto confirmed = [&](const QList<int>& presets) {
        confirm(c.parser,
                QStringLiteral("Write presets %1 from %2 onto the unit %3, replacing what "
                               "these presets hold?")
                    .arg(presetList(presets), safe(path), safe(c.dev()->serialNumberString())));
        // The bar has to exist before the scope and the signal connection, which both take its
        // address.
        progress.emplace(QStringLiteral("restore"), int(presets.size()));
        progressScope.emplace(c.feedback, *progress);
        followSteps(transfer, &*progress);
        return true;
    };
    // Taken before the restore runs, and needed after it to name the preset in reportReload.
    const int defaultSlot = c.data()->defaultScene();
    const PresetTransfer::Result r = transfer.restore(path, confirmed);
    // Tested before the bar, because a rejected file also leaves it unset and would otherwise be
    // reported as a missing unit.
    if (r.status == PresetTransfer::Status::InvalidFile)
        throw CtlError{CtlExit::File,
                       QStringLiteral("%1: not a whole-set preset file for this unit (%2)")
                           .arg(path, c.dev()->allScenesFileSuffix())};
    // The file was accepted but the callback did not run, so no consent was given and no bar was
    // made. The dereferences of progress below rely on this test.
    if (!progress)
        throw CtlError{CtlExit::Failed, QStringLiteral("the unit is not connected")};
    // With the device closed, the list of presets that were and were not written comes first,
    // before the steps that still deal with the unit. If all were written this returns and the
    // normal path goes on.
    if (!c.dev()->isOpen())
        reportPresetWrites(r);
    c.session->drainWrites(); // the cabriolet preset
    // On this path a failed recall is reported ahead of presets that were not written, since the
    // first exception ends the command.
    reportReload(r, defaultSlot);
    progress->finish();
    reportPresetWrites(r);
    out() << "Restored " << r.written.size() << " presets from " << safe(path) << '\n';
    out().flush();
}

void cmdExportPreset(Context& c)
{
    const int slot = presetNumber(c.args.at(0));
    const QString path = c.args.at(1);
    checkWritable(path);
    // value gives false for a slot beyond the list, so such a slot is reported as not stored too.
    if (!c.data()->storedScenes().value(slot))
        throw CtlError{CtlExit::Failed,
                       QStringLiteral("preset %1 is not stored on the unit").arg(slot + 1)};
    CtlProgress progress(QStringLiteral("export"), 1);
    const CtlFeedback::ProgressScope progressScope(c.feedback, progress);
    PresetTransfer transfer(c.data(), c.dev());
    prepare(transfer, c);
    followSteps(transfer, &progress);
    // The last argument selects the wording for a single preset. Done makes this return, and any
    // other status throws, which skips the success line.
    reportFileExport(transfer.exportPreset(slot, path), path, false);
    progress.finish();
    out() << "Saved preset " << slot + 1 << " to " << safe(path) << '\n';
    out().flush();
}

// Writes without a question, as its table entry has no confirmation: the old content of the slot
// is replaced as soon as the file is found valid.
void cmdImportPreset(Context& c)
{
    const QString path = c.args.at(0);
    const int slot = presetNumber(c.args.at(1));
    checkReadable(path);
    PresetTransfer transfer(c.data(), c.dev());
    prepare(transfer, c);
    // The file is checked before the bar starts.
    const SceneFile::SingleScene scene = SceneFile::readSceneFile(path, c.dev()->sceneParamSize());
    if (!scene.isValid())
        throw CtlError{CtlExit::File, QStringLiteral("%1: not a preset file for this unit (%2)")
                                          .arg(path, c.dev()->sceneFileSuffix())};
    CtlProgress progress(QStringLiteral("import"), 1);
    const CtlFeedback::ProgressScope progressScope(c.feedback, progress);
    followSteps(transfer, &progress);
    // Gets the image that was just checked, not the path, so the file is not read a second time.
    const PresetTransfer::Result r = transfer.importPreset(scene.image, slot);
    // Asked before the reload, as the recall message says that the preset was written.
    reportPresetWrites(r);
    reportReload(r, slot);
    progress.finish();
    out() << "Wrote " << safe(path) << " into preset " << slot + 1 << '\n';
    out().flush();
}

// Like presetNumber, but bounded by the connected unit: on one with 8 outputs "8" gives 7 and "9"
// is refused.
int outputNumber(const DSPDevice* dev, const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > dev->outputCount())
        usageError(QStringLiteral("'%1' is not an output of this unit (1..%2)")
                       .arg(text)
                       .arg(dev->outputCount()));
    return n - 1;
}

// An empty list gives an empty array, so the members of the import report are present whatever the
// plan contains.
QJsonArray jsonLines(const QStringList& lines)
{
    QJsonArray a;
    for (const QString& l : lines)
        a.append(l);
    return a;
}

void printPlanList(const char* title, const QStringList& lines)
{
    // A list without entries prints no title either, so the plain report shows only the sections
    // that apply.
    if (lines.isEmpty())
        return;
    out() << title << '\n';
    for (const QString& l : lines)
        out() << "  " << l << '\n';
}

// Reads the text, makes a plan from it and the unit's limits, writes the plan unless this is a dry
// run, and reports it. The report comes from the same plan in both cases, so a dry run shows what
// a real run would write.
void cmdImportFilters(Context& c)
{
    const QString path = c.args.at(0);
    const int chn = outputNumber(c.dev(), c.args.at(1));
    checkReadable(path);
    FilterText text;
    ParseError error;
    // A syntax error counts as a file error with code 5, and the parser's own message follows the
    // path.
    if (!FilterText::read(path, &text, &error))
        throw CtlError{CtlExit::File, QStringLiteral("%1: %2").arg(path, error.message)};
    const bool convert = c.parser.isSet(QStringLiteral("convert-shelves"));
    const bool dryRun = c.parser.isSet(QStringLiteral("dry-run"));
    // Computed without a write to the unit. Clamping and the treatment of shelves are decided
    // here, and the code below only carries the result out.
    const FilterImportPlan plan = FilterImportPlan::make(text, c.data()->eqLimits(),
                                                         convert ? FilterImportPlan::ConvertShelves
                                                                 : FilterImportPlan::SkipShelves);
    if (!dryRun) {
        // The one output named: a command line edits no EQ group. Every band is written, an
        // active peaking band.
        QVector<ParamValue> values;
        // Runs over all bands, not just usedBands: the unused ones carry the plan's flat setting
        // and so wipe what the output's EQ held before. The type is written as 0 each time, which
        // turns an all-pass band back into a peaking one.
        for (int b = 0; b < FilterImportPlan::BandCount; ++b) {
            const EqBandSetting& s = plan.bands.at(b);
            values << ParamValue{ParamKey::bandFreq(chn, b), double(s.freq)}
                   << ParamValue{ParamKey::bandGain(chn, b), s.gain}
                   << ParamValue{ParamKey::bandQ(chn, b), s.q}
                   << ParamValue{ParamKey::bandType(chn, b), 0.0};
        }
        // All bands go in one call, in contrast to the single edit of cmdSet. The drain after it
        // keeps the command from reporting success while writes are still queued.
        ParamWriter::write(c.data(), values, ParamWriter::Load);
        c.session->drainWrites();
    }
    if (c.parser.isSet(QStringLiteral("json"))) {
        QJsonArray written;
        // usedBands holds zero-based indices into plan.bands, so the band shown is one higher,
        // matching the eq<b> keys.
        for (int b : plan.usedBands) {
            const EqBandSetting& s = plan.bands.at(b);
            written.append(QJsonObject{{QStringLiteral("band"), b + 1},
                                       {QStringLiteral("freq"), s.freq},
                                       {QStringLiteral("gain"), jsonValue(s.gain)},
                                       {QStringLiteral("q"), jsonValue(s.q)}});
        }
        QJsonObject doc{{QStringLiteral("file"), path},
                        {QStringLiteral("output"), chn + 1},
                        {QStringLiteral("applied"), !dryRun},
                        {QStringLiteral("written"), written},
                        {QStringLiteral("clamped"), jsonLines(plan.clamped)},
                        {QStringLiteral("converted"), jsonLines(plan.converted)},
                        {QStringLiteral("maxResidualDb"), jsonValue(plan.maxResidual)},
                        {QStringLiteral("skipped"), jsonLines(plan.skipped)},
                        {QStringLiteral("notes"), jsonLines(plan.notes)}};
        // The preamp is information for the user: it is reported when the text has one, and it is
        // not among the values written above.
        if (text.hasPreamp)
            doc.insert(QStringLiteral("preamp"), jsonValue(text.preamp));
        out() << QJsonDocument(doc).toJson(QJsonDocument::Indented);
        out().flush();
        return;
    }
    out() << (dryRun ? "Would write " : "Wrote ") << plan.usedBands.size()
          << " peaking filters to output " << chn + 1 << " (all other bands flat):\n";
    for (int b : plan.usedBands) {
        const EqBandSetting& s = plan.bands.at(b);
        out() << "  eq" << b + 1 << ": " << s.freq << " Hz, " << formatValue(s.gain) << " dB, Q "
              << formatValue(s.q) << '\n';
    }
    printPlanList("Clamped:", plan.clamped);
    printPlanList("Converted:", plan.converted);
    printPlanList("Skipped:", plan.skipped);
    printPlanList("Notes:", plan.notes);
    out().flush();
}

void cmdExportFilters(Context& c)
{
    const int chn = outputNumber(c.dev(), c.args.at(0));
    const QString path = c.args.at(1);
    const QVector<EqBandSetting> bands = FilterText::exportedBands(*c.data(), chn);
    // Checked before the file is opened, so an existing file survives when there is nothing to
    // export.
    if (bands.isEmpty())
        throw CtlError{CtlExit::Failed,
                       QStringLiteral("output %1 has no active peaking band to export; %2 was "
                                      "not written")
                           .arg(chn + 1)
                           .arg(path)};
    // QSaveFile writes to a temporary file and puts it in place at commit. If any step fails, a
    // file already at this path keeps its content.
    QSaveFile file(path);
    // The order counts: write runs only on an opened file and commit only after a successful
    // write. write returns -1 on failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(FilterText::write(bands)) < 0 ||
        !file.commit())
        throw CtlError{CtlExit::File, QStringLiteral("cannot write %1").arg(path)};
    out() << "Saved " << bands.size() << " filters of output " << chn + 1 << " to " << path << '\n';
    out().flush();
}

// How a flow that asks its own questions ended, when it did not succeed.
QString outcome(const CtlFeedback& feedback)
{
    return feedback.couldNotAsk() || feedback.declined() ? QStringLiteral("not confirmed")
                                                         : QStringLiteral("failed");
}

// Hands control to the device layer, which asks and reports through the feedback object. The steps
// here set that object up, run one of the two upgrades and translate its flags into an exit code.
void cmdUpgrade(Context& c)
{
    const QString path = c.args.at(0);
    checkReadable(path);
    c.feedback.beginFlow();
    // The device layer asks its own questions (which tell what the upgrade does to the
    // presets); --yes answers them.
    c.feedback.setFile(QFileInfo(path).absoluteFilePath());
    // Set on each run rather than only with --yes, so the state follows this command line.
    c.feedback.setAssumeYes(c.parser.isSet(QStringLiteral("yes")));
    // Questions are let through only between this call and its counterpart after the upgrade.
    c.feedback.setQuestionsAllowed(true);
    CtlProgress progress(QStringLiteral("upgrade"), 1, false);
    const CtlFeedback::ProgressScope progressScope(c.feedback, progress);
    const bool remote = c.parser.isSet(QStringLiteral("remote"));
    // Neither call takes a path: the file reaches them through setFile above. Both return plain
    // success or failure, and the reason has to be read from the feedback object.
    const bool ok = remote ? c.data()->remoteUpgrade() : c.data()->firmwareUpgrde();
    // The bar is ended before any exception, so the error line does not land in the middle of it.
    // outcome is evaluated on success too, where its text has no failure to describe.
    progress.finish(ok, outcome(c.feedback));
    c.feedback.setQuestionsAllowed(false);
    if (!ok) {
        // A question that could not be put and one answered with no are told apart first, since
        // both also make ok false. What is left is a failure on the unit, with the last notice as
        // its reason.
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
    // On success the last notice of the device layer is the result text, so it is printed instead
    // of a fixed sentence.
    out() << safe(c.feedback.lastNotice()) << '\n';
    out().flush();
}

// Follows the same pattern as cmdUpgrade: the device layer asks, and the feedback flags decide
// between exit codes 6 and 1.
void cmdReset(Context& c)
{
    c.feedback.beginFlow();
    c.feedback.setAssumeYes(c.parser.isSet(QStringLiteral("yes")));
    c.feedback.setQuestionsAllowed(true);
    CtlProgress progress(QStringLiteral("reset"), 1, false);
    const CtlFeedback::ProgressScope progressScope(c.feedback, progress);
    const bool ok = c.data()->factoryReset();
    c.feedback.setQuestionsAllowed(false);
    // The session's data still describes the unit before the reset, so it is read again. This
    // happens before the bar finishes, so the bar covers the wait as well.
    if (ok)
        c.session->reload();
    progress.finish(ok, outcome(c.feedback));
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

// Only translates the command line into options; ctlMeasure does the work. All numbers are checked
// before it is called, so a bad one causes no sound and no change on the unit.
void cmdMeasure(Context& c)
{
    const QCommandLineParser& p = c.parser;
    // Parses a whole number with both ends of the range allowed and names the offending argument
    // in the error. It returns the number as typed; turning it into a zero-based index is left to
    // the caller.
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
    // Typed from 1 and stored from 0, so "1" becomes 0. The upper bound is the fixed 16, unlike
    // outputNumber, which asks the unit.
    o.output = number(c.args.at(0), "OUT", 1, 16) - 1;
    // An option that is not given leaves the default of CtlMeasureOptions in place, and the same
    // goes for --reference and --input below.
    if (p.isSet(QStringLiteral("positions")))
        o.positions = number(p.value(QStringLiteral("positions")), "--positions", 1, 32);
    if (p.isSet(QStringLiteral("reference")))
        o.reference = number(p.value(QStringLiteral("reference")), "--reference", 1, 16) - 1;
    // The source index already counts from 0, so nothing is subtracted here, unlike the output and
    // the reference.
    if (p.isSet(QStringLiteral("input")))
        o.source = number(p.value(QStringLiteral("input")), "--input", 0, 4);
    // For an option that is not given, value returns an empty string, so ctlMeasure sees an empty
    // name for each of these four.
    o.file = p.value(QStringLiteral("file"));
    o.playback = p.value(QStringLiteral("play"));
    o.capture = p.value(QStringLiteral("mic"));
    o.calibration = p.value(QStringLiteral("calibration"));
    o.bypass = p.isSet(QStringLiteral("bypass"));
    o.yes = p.isSet(QStringLiteral("yes"));
    ctlMeasure(*c.session, o);
}

// Binds a command's description to the function that runs it.
struct Entry
{
    Command command;
    // Called by run after all checks of the command line. It returns nothing: a normal return
    // means exit code 0, a failure is a thrown CtlError.
    std::function<void(Context&)> run;
};

// The one table from which commands are found, parsed and explained. It is built on the first call
// and not changed afterwards, so the pointers and references that findCommand and run take into it
// stay valid.
const QList<Entry>& commands()
{
    // The inner braces fill Command in the order name, synopsis, description, positionals,
    // usesUnit, confirms. A new entry is enough for lookup and argument count, but options beyond
    // --serial and --yes also have to be registered in run, or the parser rejects them.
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
          "info [--json] [--serial S]",
          "Identity, channel counts, capabilities, firmware version, product model, stored "
          "presets\nwith their names, the current and the cabriolet preset; with --json as one "
          "JSON object.",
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
          "get KEY [--json] [--serial S]",
          "Prints one parameter with its unit; with --json as a JSON object (key, value, "
          "unit).",
          {QStringLiteral("KEY")},
          true,
          false},
         cmdGet},
        {{"set",
          "set KEY VALUE | set KEY=VALUE [--serial S]",
          "Changes one parameter within the window's limits (a value beyond them is refused; "
          "one\nbetween its steps is rounded as the window rounds it, which is reported; a "
          "polarity is\n0 or 180, a band type 0 or 8) and waits until the unit has taken it. "
          "Linked outputs\nfollow as on the window's output strips (levels by as much, EQ and "
          "crossovers as the\nEQ group edits them); what they took is printed too.",
          {QStringLiteral("KEY"), QStringLiteral("VALUE")},
          true,
          false},
         cmdSet},
        {{"import-filters",
          "import-filters FILE OUT [--convert-shelves] [--dry-run] [--json] [--serial S]",
          "Writes the filter text FILE (REW, AutoEq, Equalizer APO) onto the 31 EQ bands of "
          "output\nOUT (1..outputs) as the window's import does, for that output alone: its "
          "peaking\nfilters clamped to the unit's limits, every other band flat. Shelves are "
          "skipped, or\nwith --convert-shelves replaced by fitted peaking bands. Prints the plan "
          "(written,\nclamped, converted, skipped, preamp); --dry-run prints it and writes "
          "nothing, --json\nprints it as JSON.",
          {QStringLiteral("FILE"), QStringLiteral("OUT")},
          true,
          false},
         cmdImportFilters},
        {{"export-filters",
          "export-filters OUT FILE [--serial S]",
          "Saves the active peaking bands of output OUT as filter text FILE, in frequency "
          "order,\nas the window's export writes it.",
          {QStringLiteral("OUT"), QStringLiteral("FILE")},
          true,
          false},
         cmdExportFilters},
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
          "        [--mic DEV] [--calibration CAL] [--bypass] [--yes] [--serial S]",
          "Measures output OUT (1..16): a sweep played into input S (the source index, "
          "default 2),\nonly OUT open, between timing markers on output R (default 1, a "
          "tweeter); every other\noutput muted meanwhile, and the unit's settings given back "
          "afterwards. Prints the\nverdict, arrival, SNR, latency and clock drift of each "
          "position; with --positions N\nasks before each (unless --yes) and power-averages "
          "them. --file F saves the response\nas text (frequency, dB, phase) and the impulse "
          "as WAV beside it (F-N.wav per position).\n--bypass measures without the output's "
          "EQ, delay and polarity (its crossover stays).\n--calibration CAL takes the "
          "microphone's response out (its calibration file:\nfrequency, dB, optional phase "
          "per line); a file that cannot be read or is not\none ends with 5, naming the "
          "line.\nDevices: the unit's virtual line and microphone when it has them, else the "
          "defaults.",
          {QStringLiteral("OUT")},
          true,
          false},
         cmdMeasure},
    };
    return table;
}

// Matches the full name with its case, so abbreviations are not found. Returns null for an unknown
// name, which run turns into a usage error.
const Entry* findCommand(const QString& name)
{
    for (const Entry& e : commands())
        if (name == QLatin1String(e.command.name))
            return &e;
    return nullptr;
}

// The exit codes a command can end with.
QString exitCodesHelp(const Command& cmd)
{
    const QString synopsis = QString::fromLatin1(cmd.synopsis);
    // measure has no positional called FILE but offers --file in its synopsis, and so gets code 5
    // listed as well.
    const bool usesFile = cmd.positionals.contains(QStringLiteral("FILE")) ||
                          synopsis.contains(QLatin1String("--file"));
    // A command may ask without the common confirmation (measure asks between positions).
    const bool asks = cmd.confirms || synopsis.contains(QLatin1String("--yes"));
    QString text = QStringLiteral("\nExit codes:\n  0  done\n");
    if (cmd.usesUnit)
        text += QStringLiteral("  1  the unit failed (a transfer, a preset that is not stored, an "
                               "upgrade)\n");
    text += QStringLiteral("  2  bad command line: unknown option, bad key or value\n");
    // Without a unit option the wording about a serial number would make no sense; this is the
    // case for list.
    text += cmd.usesUnit ? QStringLiteral("  3  no unit connected, or none with the serial number "
                                          "asked for\n")
                         : QStringLiteral("  3  no unit connected\n");
    if (cmd.usesUnit)
        text += QStringLiteral("  4  unit busy: RUVO runs, or another ruvoctl works on it\n");
    if (usesFile)
        text += QStringLiteral("  5  the file cannot be read or written, or is not a file for "
                               "this unit\n");
    if (asks)
        text += QStringLiteral("  6  not confirmed (add --yes when nobody can answer)\n");
    return text;
}

QString commandHelp(const Command& cmd)
{
    // Both texts go into one arg call, which replaces the markers in a single pass, so a percent
    // sign with a digit inside a synopsis would not be taken for a marker.
    QString text = QStringLiteral("Usage: ruvoctl %1\n\n%2\n")
                       .arg(QLatin1String(cmd.synopsis), QLatin1String(cmd.description));
    const QString name = QLatin1String(cmd.name);
    // The commands that deal in keys get the key list as well, since it is too long for the
    // general usage text.
    if (name == QLatin1String("get") || name == QLatin1String("set") ||
        name == QLatin1String("dump"))
        text += QLatin1Char('\n') + keyHelp();
    if (cmd.usesUnit)
        text += QStringLiteral("\n--serial S   the unit with USB serial number S (see 'ruvoctl "
                               "list')\n");
    return text + exitCodesHelp(cmd);
}

// Expects the command name as the first argument, without the program name before it. Goes from
// cheap checks to costly ones: help and version, then the command line, then the lock, and the
// unit last. A wrong command line is therefore reported even when no unit is connected.
int run(const QStringList& args, CtlFeedback& feedback)
{
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
        // An empty command line is an error: the same text goes to stderr with code 2, while help
        // that was asked for goes to stdout with code 0.
        if (args.isEmpty()) {
            std::fputs(kUsage, stderr);
            return CtlExit::Usage;
        }
        std::fputs(kUsage, stdout);
        return CtlExit::Ok;
    }
    if (args.first() == QLatin1String("--version")) {
        std::fputs("ruvoctl " RUVO_VERSION "\n", stdout);
        return CtlExit::Ok;
    }
    const Entry* entry = findCommand(args.first());
    if (!entry)
        usageError(QStringLiteral("unknown command '%1' (see 'ruvoctl --help')").arg(args.first()));
    const Command& cmd = entry->command;

    QCommandLineParser p;
    // Lets options stand after the arguments too, as in "backup FILE --serial S".
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("This help."));
    // Registered as a plain option because commandHelp prints the text; the help built into the
    // parser knows nothing of keys and exit codes.
    p.addOption(help);
    const QString name = QLatin1String(cmd.name);
    // Options are added command by command, so one that does not belong to the command fails in
    // parse with code 2 instead of being ignored.
    if (cmd.usesUnit)
        p.addOption(
            {QStringLiteral("serial"), QStringLiteral("Unit serial number."), QStringLiteral("S")});
    if (cmd.confirms)
        p.addOption({QStringLiteral("yes"), QStringLiteral("No confirmation.")});
    if (name == QLatin1String("dump") || name == QLatin1String("get") ||
        name == QLatin1String("info") || name == QLatin1String("import-filters"))
        p.addOption({QStringLiteral("json"), QStringLiteral("JSON output.")});
    if (name == QLatin1String("import-filters")) {
        p.addOption(
            {QStringLiteral("convert-shelves"), QStringLiteral("Shelves become peaking bands.")});
        p.addOption({QStringLiteral("dry-run"), QStringLiteral("Print the plan only.")});
    }
    if (name == QLatin1String("upgrade"))
        p.addOption({QStringLiteral("remote"), QStringLiteral("The remote unit's firmware.")});
    if (name == QLatin1String("measure")) {
        // Each name also serves as its description. The value name "V" is what makes the option
        // expect a value.
        for (const char* o :
             {"positions", "file", "reference", "input", "play", "mic", "calibration"})
            p.addOption({QLatin1String(o), QLatin1String(o), QStringLiteral("V")});
        p.addOption({QStringLiteral("bypass"), QStringLiteral("Without EQ, delay, polarity.")});
        // Added here because the table entry of measure has confirms false, so the general rule
        // above does not register it.
        p.addOption({QStringLiteral("yes"), QStringLiteral("No questions.")});
    }

    // A negative value ("set out3.level -3.5") is a value, not an option. It is marked so that
    // the parser takes it as a positional argument and options may still follow it
    // ("set out3.level -3.5 --serial S"); the mark is removed after parsing.
    const QChar valueMark(0x1);
    // The parser skips the first element as the program name, so one is supplied. The loop starts
    // at 1 and thereby leaves the command name out.
    QStringList argv{QStringLiteral("ruvoctl")};
    bool valueNext = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        static const QRegularExpression number(QStringLiteral("^-[0-9.]"));
        // Matches "-3.5" and "-.5" but not "--serial" or "-h". The argument right after --serial
        // is left alone, so a serial number that begins with a minus and a digit reaches the
        // parser unmarked.
        const bool negative =
            name == QLatin1String("set") && number.match(a).hasMatch() && !valueNext;
        // Updated after the test above, so on the next turn it tells whether the previous argument
        // was --serial.
        valueNext = a == QLatin1String("--serial");
        argv << (negative ? valueMark + a : a);
    }
    // parse reports a failure to the caller, whereas process would print and end the program
    // itself, past the error handling and cleanup in runCtl.
    if (!p.parse(argv))
        usageError(QStringLiteral("%1: %2").arg(name, p.errorText()));
    // Comes before the argument count, so "set --help" works without a key, and before the lock,
    // so it works without a unit.
    if (p.isSet(help)) {
        std::fputs(qPrintable(commandHelp(cmd)), stdout);
        return CtlExit::Ok;
    }
    QStringList positional = p.positionalArguments();
    // Takes the mark off again, so the commands see the value exactly as it was typed.
    for (QString& a : positional)
        if (a.startsWith(valueMark))
            a.remove(0, 1);
    // Splits at the first equals sign: "out3.level=-3.5" becomes "out3.level" and "-3.5". It
    // applies to a single argument only. With nothing after the sign the value is empty, and
    // parseValue refuses it.
    if (name == QLatin1String("set") && positional.size() == 1 &&
        positional.first().contains(QLatin1Char('='))) {
        const QString both = positional.takeFirst();
        const int eq = int(both.indexOf(QLatin1Char('=')));
        positional << both.left(eq) << both.mid(eq + 1);
    }
    // The guarantee behind each args.at in the command functions. It has to follow the split
    // above, since KEY=VALUE counts as two.
    if (positional.size() != cmd.positionals.size())
        usageError(QStringLiteral("%1 takes %2 (see 'ruvoctl %1 --help')")
                       .arg(name, cmd.positionals.isEmpty()
                                      ? QStringLiteral("no arguments")
                                      : cmd.positionals.join(QLatin1Char(' '))));

    Context c{p, positional, feedback};
    // Leaves before the lock and the session, so such a command also runs while all units are
    // busy.
    if (!cmd.usesUnit) {
        entry->run(c);
        return CtlExit::Ok;
    }
    // One lock per unit this run may open (the one asked for, or every unit present when
    // none was): runs on other units go on at the same time.
    HidBuses::setSerialFilter(p.value(QStringLiteral("serial")));
    // Collected after the serial filter is set, because serialAccepted depends on it. Units that
    // share a serial number, or have none, count once.
    QStringList serials;
    for (HidBus* bus : HidBuses::all())
        for (const HidBus::Unit& unit : bus->units(DSPDevice::VendorId))
            if (HidBuses::serialAccepted(unit.serial) && !serials.contains(unit.serial))
                serials << unit.serial;
    // Gives the lock and the session the same order on every run, whatever order the buses report
    // their units in.
    serials.sort();
    // Declared before the session and so destroyed after it: the unit is closed while the lock is
    // still held, and another run cannot get in between.
    CtlLock lock;
    QString reason;
    // Must succeed before the session opens anything. The reason comes from the lock itself and
    // ends the command with code 4.
    if (!lock.acquire(serials, &reason))
        throw CtlError{CtlExit::Busy, reason};
    CtlSession session(&feedback);
    c.session = &session;
    // Receives the same list that was locked, so that opening can be held to the units this run
    // has the lock for.
    session.open(p.value(QStringLiteral("serial")), serials);
    // For a unit in its loader two commands go on: info, which reports that state, and upgrade
    // without --remote, which can finish the job. The test of --remote is reached for upgrade
    // only, where the option is registered.
    if (session.device()->isInLoader() && name != QLatin1String("info") &&
        (name != QLatin1String("upgrade") || p.isSet(QStringLiteral("remote"))))
        throw CtlError{CtlExit::Failed,
                       QStringLiteral("the unit %1 is in its upgrade loader (a firmware upgrade "
                                      "did not finish); 'ruvoctl upgrade FILE' finishes it")
                           .arg(session.device()->serialNumberString())};
    entry->run(c);
    return CtlExit::Ok;
}

} // namespace

// Takes the arguments without the program name and returns the exit code instead of ending the
// process, so it can be called more than once in a process.
int runCtl(const QStringList& args)
{
    CtlFeedback feedback;
    // The previous object is kept so that it can be put back at the end. The new one has to be in
    // place before run, since the device layer speaks through it.
    DeviceFeedback* previous = DeviceFeedback::install(&feedback);
    int code = CtlExit::Ok;
    try {
        code = run(args, feedback);
    } catch (const CtlError& e) {
        // Messages are escaped here in one place, so the code that throws can put file names and
        // device strings into them unchanged.
        std::fprintf(stderr, "ruvoctl: %s\n", qPrintable(safe(e.message)));
        code = e.code;
    }
    std::fflush(stdout);
    // feedback is a local of this function: leaving it installed would leave the device layer with
    // a pointer to an object that no longer exists.
    DeviceFeedback::install(previous);
    return code;
}

int ctlMain(int argc, char* argv[])
{
    // Has to exist before arguments() is called below. Its event loop is not started here: runCtl
    // is called directly and its return value is the exit code.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ruvoctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RUVO_VERSION));
    // The device layer's debug lines would bury the one-line reason of a failure.
    Diagnostics::quietByDefault();
    // Drops the program name, as run takes the first element for the command.
    return runCtl(app.arguments().mid(1));
}

// ruvo-dspsim: a simulated DSP on the virtual-device bus. Starting it plugs a unit in (its
// socket file appears), stopping it with SIGINT or SIGTERM unplugs it (the file goes away), so
// starting and stopping it while the tuning program runs is hot-plug.

#include "dspsim.h"
#include "vaudioserver.h"
#include "vhidserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Pipe that carries a signal out of its handler: onSignal() writes to end 1, and the loop at the
// bottom of main() polls end 0. Both ends stay -1 until pipe() fills them in.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls are allowed, so it does no more than
// write(). Shutdown itself happens in main() once the pipe turns readable. The value of the byte
// has no meaning, because the loop tests readability and does not read it.
extern "C" void onSignal(int)
{
    const char c = 1;
    if (write(g_signalPipe[1], &c, 1) < 0) {
        // nothing to do in a signal handler
    }
}

// Thrown by the option helpers below and by the option block in main(), whose single catch prints
// the message and exits with code 2. The message names the option, since the catch adds only the
// program name.
struct Failure
{
    QString message;
};

// Converts one option value and throws a Failure naming the option when the text is no number or
// exceeds max. A max above 32 bits would be cut by the final cast, so callers stay at or below the
// default. "0x10" gives 16 and "010" gives 8.
uint32_t number(const QString& text, const char* what, uint64_t max = 0xFFFFFFFFu)
{
    bool ok = false;
    // Parsed in 64 bits so that a value such as 0x100000000 is seen to be above max and refused,
    // instead of wrapping to 0.
    const qulonglong v = text.trimmed().toULongLong(&ok, 0); // 0x.. hex, 0.. octal, else decimal
    if (!ok || v > max)
        throw Failure{QStringLiteral("%1: not a valid value: %2").arg(QLatin1String(what), text)};
    return uint32_t(v);
}

// Both ends are accepted: 0 turns a random fault off and 1 applies it to every candidate reply.
double rate(const QString& text, const char* what)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || v < 0.0 || v > 1.0)
        throw Failure{QStringLiteral("%1: a probability between 0 and 1 is expected, not %2")
                          .arg(QLatin1String(what), text)};
    return v;
}

// "2.2.70" or a version word (0x00020246).
uint32_t version(const QString& text)
{
    // Three dot-separated parts mean x.y.z; any other shape goes to number() whole. So "5" is the
    // version word 5, while "2.2" fails there because it is not an integer.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return number(text, "--firmware-version");
    uint32_t v = 0;
    // Each part moves the earlier ones up by a byte, and the limit of 255 keeps a part from
    // spilling into its neighbour. "2.2.70" goes 0x02, 0x0202, 0x020246, which is the default
    // version word.
    for (const QString& part : parts)
        v = v << 8 | number(part, "--firmware-version", 255);
    return v;
}

// "aux,bluetooth,spdif,dsd,bit5", "none" or the byte itself.
uint8_t capabilities(const QString& text)
{
    // A leading digit selects the byte form, so "0x1C" and "28" both mean bluetooth, spdif and dsd
    // (4 + 8 + 16). No capability name starts with a digit, which keeps the two forms apart.
    if (!text.isEmpty() && text.at(0).isDigit())
        return uint8_t(number(text, "--capabilities", 255));
    // Bits accumulate over the list, so repeating a name changes nothing. "none" adds no bit but
    // does not clear others either: "none,aux" is the same as "aux".
    uint8_t caps = 0;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString k = item.trimmed().toLower();
        if (k == QLatin1String("aux"))
            caps |= dspsim::CapAux;
        else if (k == QLatin1String("bluetooth") || k == QLatin1String("bt"))
            caps |= dspsim::CapBluetooth;
        else if (k == QLatin1String("spdif"))
            caps |= dspsim::CapSpdif;
        else if (k == QLatin1String("dsd"))
            caps |= dspsim::CapDsd;
        else if (k == QLatin1String("bit5"))
            caps |= dspsim::CapBit5;
        else if (k != QLatin1String("none"))
            throw Failure{QStringLiteral("--capabilities: unknown capability %1").arg(item)};
    }
    return caps;
}

// Flattens a repeatable option whose values may themselves be comma lists: "3,5" followed by "9"
// gives 3, 5, 9. No values give an empty vector, so callers can assign the result without first
// testing whether the option was given. Each item is still held to 32 bits by number(), although
// the vector is 64 bits wide to match Faults.
std::vector<uint64_t> numbers(const QStringList& values, const char* what)
{
    std::vector<uint64_t> out;
    for (const QString& v : values)
        for (const QString& item : v.split(QLatin1Char(','), Qt::SkipEmptyParts))
            out.push_back(number(item, what));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ruvo-dspsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RUVO_VERSION));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Simulated car-audio DSP (USB vendor 0x2018) on the virtual-device bus.\n"
        "Creates the socket <vid>_<pid>_<serial>.vhid in $XDG_RUNTIME_DIR/ruvo-vhid/ (or\n"
        "ruvo-vhid-<uid>/ in $TMPDIR or /tmp) and serves one host at a time until SIGINT or\n"
        "SIGTERM. Numbers may be given in decimal or as 0x... hex."));
    p.addHelpOption();
    p.addVersionOption();
    // name may carry a short alias after a '|', e.g. "product-id|pid".
    auto opt = [&p](const char* name, const char* help, const char* value = nullptr) {
        // The split turns "product-id|pid" into two names for the same option. A name without '|'
        // becomes a list of one. Lookups further down use the long name.
        QCommandLineOption o(QString::fromLatin1(name).split(QLatin1Char('|')),
                             QString::fromLatin1(help));
        // A value name makes the parser expect an argument after the option; without one the
        // option is a plain switch that can only be set or unset.
        if (value)
            o.setValueName(QString::fromLatin1(value));
        p.addOption(o);
    };
    // Identity and device information.
    opt("product-id|pid",
        "USB product id: 0x0101 or 0x0102 (8/12 family), 0x0103 (16/16, default).", "id");
    opt("outputs", "Output channel count in the device information (default 16 or 12).", "n");
    opt("inputs", "High-level input count (default 16 or 8).", "n");
    opt("low-inputs", "Low-level input count (default 8 or 4).", "n");
    opt("capabilities",
        "Capability bits: a comma list of aux, bluetooth, spdif, dsd, bit5, or none, or the byte "
        "(default bluetooth,spdif,dsd).",
        "list");
    opt("cabriolet", "The unit supports the cabriolet function (features bit 4).");
    opt("cabriolet-trigger", "Device information byte 14 (default 0x0D).", "byte");
    opt("cabriolet-input", "The cabriolet input is active at start.");
    opt("scene-slots", "Scene slot count, 0..10 (default 10).", "n");
    opt("firmware-version", "Firmware version, x.y.z or the version word (default 2.2.70).",
        "version");
    opt("model-code", "Product model code (default 0x51AB1616 or 0x51AB0812).", "code");
    opt("model-name", "Product model name, at most 31 bytes (default SIM-1616 or SIM-812).",
        "name");
    opt("manufacturer", "USB manufacturer string (default RUVO).", "text");
    opt("product", "USB product string (default DSP 16x16 Simulator / DSP 8x12 Simulator).",
        "text");
    opt("serial", "USB serial number, 1..32 letters, digits or '-' (default SIM0001).", "serial");
    opt("scene-name",
        "Scene slot N (1..10) starts with these name bytes, as hex (at most 32 bytes; empty: "
        "an empty slot). Repeatable, e.g. 3:426173730a or 5: .",
        "N:hex");
    opt("flash-file|flash", "Keep scenes, names and global settings in this file across restarts.",
        "path");
    opt("replace-flash",
        "Start from factory state when the flash file cannot be loaded; the file is kept as "
        "<path>.bak. Without it such a file makes the simulator refuse to start.");
    // Timing and upgrade.
    opt("timing",
        "immediate (default) or full-speed: every report takes a 1 ms USB frame, 2 ms per "
        "request and reply.",
        "model");
    opt("loader-ready-ms", "Time from an upgrade start until the loader answers (default 2000).",
        "ms");
    opt("in-loader",
        "Come up in the upgrade loader, as after an upgrade that was cut off (again on every "
        "plug-in until an image is installed).");
    opt("local-guard", "Guard word of the local upgrade record (default 0x55AA0A55).", "word");
    opt("remote-guard", "Guard word of the remote upgrade record (default 0x55AA0B55).", "word");
    // Faults.
    opt("drop-rate", "Probability that a reply is lost.", "p");
    opt("drop-reply", "Lose reply number n (repeatable, or a comma list).", "n");
    opt("corrupt-rate", "Probability that a reply's checksum is broken.", "p");
    opt("corrupt-reply", "Break the checksum of reply number n (repeatable).", "n");
    opt("wrong-offset-rate", "Probability that a chunk reply names a wrong word offset.", "p");
    opt("wrong-offset-reply", "Chunk reply number n names a wrong word offset (repeatable).", "n");
    opt("zero-count-reply", "Chunk reply number n names a word count of 0 (repeatable).", "n");
    opt("over-count-reply", "Chunk reply number n names 4096 words too many (repeatable).", "n");
    opt("zero-datagrams", "Send a zero-length datagram before every report to the host.");
    opt("late-listen-ms", "The socket file appears this long before the unit listens.", "ms");
    opt("delay-ms", "Extra latency of replies.", "ms");
    opt("delay-rate", "Share of replies that get the extra latency (default 1).", "p");
    opt("never-ack", "Never answer this command code (repeatable), e.g. 0x20000005.", "code");
    opt("lose-command",
        "Lose every request with this command code on the way: not acted on, not answered "
        "(repeatable).",
        "code");
    opt("unplug-after", "Unplug after this many host reports.", "n");
    opt("replug-after-ms",
        "After a fault unplug, plug in again after this time (default: exit instead).", "ms");
    opt("loader-never-ready", "The upgrade loader never answers state polls.");
    opt("wrong-verify-checksum", "The upgrade check reply names a wrong checksum.");
    opt("seed", "Seed of the random faults (default 1).", "n");
    // Diagnostics.
    opt("log", "Packet log to standard error: one line per report in and out.");
    opt("log-file", "Packet log appended to this file.", "path");
    opt("vhid-dir", "Use this directory instead of the standard one.", "dir");
    // Virtual car.
    opt("car",
        "Car file: cabin, speakers on outputs, microphone positions, noise, latency, drift "
        "(default: a sedan with front tweeter, mid and woofer left and right and a sub on "
        "outputs 1..7). README.md, \"Virtual car\", describes the format.",
        "path");
    opt("audio-speed",
        "Speed of the virtual car's audio: 1 real time (default), 0 as fast as the host's "
        "streams go.",
        "x");
    opt("audio-seed", "Seed of the car's noise, latencies and drift (overrides the car file).",
        "n");
    opt("no-audio", "Serve no virtual audio devices.");
    opt("vaudio-dir",
        "Directory of the virtual audio devices (default: the --vhid-dir directory when "
        "given, else $XDG_RUNTIME_DIR/ruvo-vaudio/).",
        "dir");
    // Handles --help, --version and unknown options by itself and ends the process in those cases,
    // so the code below sees only a command line that parsed.
    p.process(app);

    // Starts with the defaults of DeviceConfig. Valued options are mostly copied only when given,
    // so a default stays defined in one place and unset optional fields still tell the device to
    // take the family's values.
    dspsim::DeviceConfig cfg;
    dspsim::CarConfig car = dspsim::CarConfig::sedan();
    double audioSpeed = 1.0;
    // Negative means exit when the unit unplugs itself; 0 or more is the wait in milliseconds
    // before it is plugged in again.
    int replugAfterMs = -1;
    int lateListenMs = 0;
    try {
        auto has = [&p](const char* n) {
            return p.isSet(QString::fromLatin1(n));
        };
        auto val = [&p](const char* n) {
            return p.value(QString::fromLatin1(n));
        };
        auto vals = [&p](const char* n) {
            return p.values(QString::fromLatin1(n));
        };
        if (has("product-id")) {
            cfg.productId = uint16_t(number(val("product-id"), "--product-id", 0xFFFF));
            // The three product ids are consecutive, 0x0101 to 0x0103, so a range test accepts
            // exactly these. A new id outside that run needs a different test here.
            if (cfg.productId < dspsim::kProduct812 || cfg.productId > dspsim::kProduct1616)
                throw Failure{QStringLiteral("--product-id: 0x0101, 0x0102 or 0x0103")};
        }
        if (has("outputs"))
            cfg.outputCount = int(number(val("outputs"), "--outputs", 255));
        if (has("inputs"))
            cfg.inputCount = int(number(val("inputs"), "--inputs", 255));
        if (has("low-inputs"))
            cfg.lowInputCount = int(number(val("low-inputs"), "--low-inputs", 255));
        if (has("capabilities"))
            cfg.capabilities = capabilities(val("capabilities"));
        cfg.cabrioletSupported = has("cabriolet");
        if (has("cabriolet-trigger"))
            cfg.cabrioletTrigger =
                uint8_t(number(val("cabriolet-trigger"), "--cabriolet-trigger", 255));
        cfg.cabrioletInputActive = has("cabriolet-input");
        if (has("scene-slots"))
            cfg.sceneSlotCount = int(number(val("scene-slots"), "--scene-slots", 10));
        if (has("firmware-version"))
            cfg.firmwareVersion = version(val("firmware-version"));
        if (has("model-code"))
            cfg.productModelCode = number(val("model-code"), "--model-code");
        if (has("model-name")) {
            const QByteArray name = val("model-name").toUtf8();
            // The limit counts UTF-8 bytes, not characters, so an accented letter can use two. At
            // 31 bytes, one byte of the 32-byte name field is left over.
            if (name.size() > 31)
                throw Failure{QStringLiteral("--model-name: at most 31 bytes")};
            cfg.productModelName = name.toStdString();
        }
        if (has("manufacturer"))
            cfg.manufacturer = val("manufacturer").toStdString();
        if (has("product"))
            cfg.product = val("product").toStdString();
        if (has("serial"))
            cfg.serial = val("serial").toStdString();
        // An empty socket name is how a bad serial shows up. The test has to come after both the
        // product id and the serial are set, since the name is built from them, and it also covers
        // the default serial.
        if (dspsim::VhidServer::socketName(dspsim::kVendorId, cfg.productId, cfg.serial).empty())
            throw Failure{QStringLiteral("--serial: 1..32 letters, digits or '-'")};
        for (const QString& item : vals("scene-name")) {
            // Without a colon this is -1, which makes both left() and mid() below take the whole
            // text. That does no harm, because the combined test rejects a negative colon before
            // any of the results are used.
            const int colon = int(item.indexOf(QLatin1Char(':')));
            bool ok = false;
            const int slot = item.left(colon).toInt(&ok);
            const QByteArray hex = item.mid(colon + 1).trimmed().toLatin1();
            const QByteArray bytes = QByteArray::fromHex(hex);
            // fromHex() skips characters that are not hex digits and pads an odd count, so
            // converting back and comparing is what catches typing errors: "abc" comes back as
            // "0abc" and is refused. An empty hex part passes and means an empty slot.
            if (colon < 0 || !ok || slot < 1 || slot > 10 || bytes.size() > 32 ||
                bytes.toHex() != hex.toLower())
                throw Failure{QStringLiteral("--scene-name: N:hex with N 1..10 and at most 32 "
                                             "bytes")};
            // The first --scene-name builds the whole table of ten fields, because a non-empty
            // sceneNames replaces all of the unit's starting names. Slots not mentioned on the
            // command line thus keep "POS1" to "POS10". Later uses change only their own field.
            if (cfg.sceneNames.empty()) {
                cfg.sceneNames.assign(320, 0);
                for (int i = 0; i < 10; ++i) {
                    const std::string n = "POS" + std::to_string(i + 1);
                    std::copy(n.begin(), n.end(), cfg.sceneNames.begin() + i * 32);
                }
            }
            // Slots are numbered from 1 and fields are 32 bytes wide, so slot 3 occupies bytes 64
            // to 95.
            auto field = cfg.sceneNames.begin() + (slot - 1) * 32;
            // Cleared first, or a shorter name would keep the tail of the old one: one new byte
            // over "POS3" would leave "OS3" behind it. A full 32-byte name leaves no NUL in the
            // field.
            std::fill(field, field + 32, uint8_t(0));
            std::copy(bytes.begin(), bytes.end(), field);
        }
        if (has("flash-file"))
            cfg.flashFile = val("flash-file").toStdString();
        cfg.replaceFlash = has("replace-flash");
        if (has("timing")) {
            const QString t = val("timing");
            if (t == QLatin1String("immediate"))
                cfg.timing = dspsim::TimingModel::Immediate;
            else if (t == QLatin1String("full-speed"))
                cfg.timing = dspsim::TimingModel::UsbFullSpeed;
            else
                throw Failure{QStringLiteral("--timing: immediate or full-speed")};
        }
        // Capped at one hour, which fits an int, as do the caps on the other millisecond options.
        if (has("loader-ready-ms"))
            cfg.loaderReadyMs = int(number(val("loader-ready-ms"), "--loader-ready-ms", 3600000));
        cfg.startInLoader = has("in-loader");
        if (has("local-guard"))
            cfg.localGuardWord = number(val("local-guard"), "--local-guard");
        if (has("remote-guard"))
            cfg.remoteGuardWord = number(val("remote-guard"), "--remote-guard");

        // A reference into cfg, so everything set through it reaches the device along with the
        // rest of the configuration.
        dspsim::Faults& f = cfg.faults;
        if (has("drop-rate"))
            f.dropReplyRate = rate(val("drop-rate"), "--drop-rate");
        f.dropReplies = numbers(vals("drop-reply"), "--drop-reply");
        if (has("corrupt-rate"))
            f.corruptChecksumRate = rate(val("corrupt-rate"), "--corrupt-rate");
        f.corruptReplies = numbers(vals("corrupt-reply"), "--corrupt-reply");
        if (has("wrong-offset-rate"))
            f.wrongOffsetRate = rate(val("wrong-offset-rate"), "--wrong-offset-rate");
        f.wrongOffsetReplies = numbers(vals("wrong-offset-reply"), "--wrong-offset-reply");
        f.zeroCountReplies = numbers(vals("zero-count-reply"), "--zero-count-reply");
        f.overCountReplies = numbers(vals("over-count-reply"), "--over-count-reply");
        if (has("late-listen-ms"))
            lateListenMs = int(number(val("late-listen-ms"), "--late-listen-ms", 60000));
        if (has("delay-ms"))
            f.replyDelayMs = int(number(val("delay-ms"), "--delay-ms", 600000));
        if (has("delay-rate"))
            f.replyDelayRate = rate(val("delay-rate"), "--delay-rate");
        // number() has already limited each code to 32 bits, so narrowing it here loses nothing.
        for (uint64_t code : numbers(vals("never-ack"), "--never-ack"))
            f.neverAck.push_back(uint32_t(code));
        for (uint64_t code : numbers(vals("lose-command"), "--lose-command"))
            f.loseCommands.push_back(uint32_t(code));
        if (has("unplug-after"))
            f.unplugAfterReports = number(val("unplug-after"), "--unplug-after");
        f.loaderNeverReady = has("loader-never-ready");
        f.wrongVerifyChecksum = has("wrong-verify-checksum");
        if (has("replug-after-ms"))
            replugAfterMs = int(number(val("replug-after-ms"), "--replug-after-ms", 3600000));
        if (has("seed"))
            cfg.seed = p.value(QStringLiteral("seed")).toULongLong();

        // Has to precede --audio-seed: loading writes into the same car object, and a seed set
        // earlier could be replaced by the one from the file.
        if (has("car")) {
            std::string why;
            if (!dspsim::CarConfig::load(val("car").toStdString(), &car, &why))
                throw Failure{QStringLiteral("--car: %1").arg(QString::fromStdString(why))};
        }
        if (has("audio-seed"))
            car.seed = number(val("audio-seed"), "--audio-seed");
        if (has("audio-speed")) {
            bool ok = false;
            audioSpeed = val("audio-speed").toDouble(&ok);
            if (!ok || audioSpeed < 0 || audioSpeed > 1000)
                throw Failure{QStringLiteral("--audio-speed: 0..1000")};
        }

        // --log-file takes precedence: with both options given, the log goes to the file and not
        // to standard error.
        if (has("log-file")) {
            cfg.packetLog = true;
            cfg.packetLogFile = val("log-file").toStdString();
        } else if (has("log")) {
            cfg.packetLog = true;
            cfg.packetLogFile = "-";
        }
    } catch (const Failure& f) {
        // Exit code 2 marks a bad option value. Failures after this point, such as a pipe or a
        // socket that cannot be set up, return 1, so a script can tell the two apart.
        std::fprintf(stderr, "ruvo-dspsim: %s\n", qPrintable(f.message));
        return 2;
    }

    // Created before the handlers are installed, so that a signal arriving early finds a valid
    // descriptor instead of -1.
    if (pipe(g_signalPipe) != 0) {
        std::perror("ruvo-dspsim: pipe");
        return 1;
    }
    // Only the write end is made non-blocking. If the pipe were ever full, the handler's write
    // would fail at once instead of hanging the process, and the bytes already in it are enough to
    // end the loop.
    fcntl(g_signalPipe[1], F_SETFL, fcntl(g_signalPipe[1], F_GETFL) | O_NONBLOCK);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // Lets interrupted system calls that support it resume instead of failing with EINTR. poll()
    // is not among them on Linux, so the main loop copes with that case itself.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // Without this, sending to a socket whose host has gone would end the whole process. Ignored,
    // the signal becomes an ordinary write error.
    std::signal(SIGPIPE, SIG_IGN);

    // Declared before the two servers that are built on it, so it is destroyed after them on every
    // return path. A refused flash file is detected before any server starts, so no host can see a
    // unit that is about to exit.
    dspsim::Device device(cfg);
    if (!device.flashError().empty()) {
        std::fprintf(stderr,
                     "ruvo-dspsim: %s; not started. --replace-flash starts from factory state "
                     "and keeps the file as %s.bak\n",
                     device.flashError().c_str(), cfg.flashFile.c_str());
        return 1;
    }
    dspsim::VhidServer server(device, p.value(QStringLiteral("vhid-dir")).toStdString());
    // This and the next setting shape how the unit listens and sends, so both are made before
    // start() opens it to a host.
    server.setLateListen(lateListenMs);
    server.setZeroDatagrams(p.isSet(QStringLiteral("zero-datagrams")));
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "ruvo-dspsim: %s\n", error.c_str());
        return 1;
    }

    // Stays null with --no-audio, which the shutdown code tests before calling stop().
    std::unique_ptr<dspsim::VaudioServer> audio;
    if (!p.isSet(QStringLiteral("no-audio"))) {
        // Beside the unit's HID socket when that goes to a directory of its own, so that a
        // run in a private directory leaves nothing in the standard one.
        QString dir = p.value(QStringLiteral("vaudio-dir"));
        // An explicit --vaudio-dir wins, then --vhid-dir. With neither given the path is passed on
        // empty.
        if (dir.isEmpty())
            dir = p.value(QStringLiteral("vhid-dir"));
        audio = std::make_unique<dspsim::VaudioServer>(device, car, dir.toStdString());
        audio->setSpeed(audioSpeed);
        if (!audio->start(&error)) {
            std::fprintf(stderr, "ruvo-dspsim: %s\n", error.c_str());
            return 1;
        }
    }

    using Clock = std::chrono::steady_clock;
    // Meaningful only while unplugged is true. The steady clock keeps the wait correct when the
    // system time is changed.
    Clock::time_point unpluggedSince{};
    bool unplugged = false;
    for (;;) {
        pollfd pfd = {g_signalPipe[0], POLLIN, 0};
        // The 100 ms time-out sets how often the plug state is checked. A signal may interrupt
        // poll() itself, which then returns -1; that is not above 0, so the loop takes one more
        // turn and the next poll() finds the byte.
        if (poll(&pfd, 1, 100) > 0)
            break; // SIGINT or SIGTERM
        if (device.isPlugged()) {
            unplugged = false;
            continue;
        }
        // True only on the first turn that sees the unit gone, so the start time is taken once per
        // unplug rather than pushed forward every 100 ms.
        if (!unplugged) {
            unplugged = true;
            unpluggedSince = Clock::now();
            if (replugAfterMs < 0) {
                std::fprintf(stderr, "ruvo-dspsim: the unit unplugged itself; exiting\n");
                break;
            }
        }
        // Tested once per turn, so the delay is rounded up to the polling step: with 250 ms the
        // unit returns after about 300 ms. With 0 it returns in the same turn that noticed the
        // unplug.
        if (Clock::now() - unpluggedSince >= std::chrono::milliseconds(replugAfterMs))
            device.plugIn();
    }
    // Both servers stop before the flash is written, so that no host request can change the unit's
    // state after it has been saved.
    if (audio)
        audio->stop();
    server.stop();
    // A failed save turns into exit code 1 even though the run itself ended normally. When nothing
    // changed there is nothing to write.
    if (!device.flushFlash()) {
        std::fprintf(stderr, "ruvo-dspsim: flash file not written\n");
        return 1;
    }
    return 0;
}

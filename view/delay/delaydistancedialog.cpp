/*
 * Asks for the distance of each listed output and hands them on in centimetres together with the
 * speed of sound at the chosen cabin temperature. The constructor builds one row per output and
 * fills it from the settings stored under the serial. Entries stay as text in the shown unit until
 * Apply, which checks every row, stores the values as entered, emits the converted ones and then
 * asks to be closed. m_shownUnit says which unit the texts are in, so a unit change converts the
 * texts and updates it together. The delays themselves are not worked out here.
 */
#include "delaydistancedialog.h"

#include "configmanger.h"
#include "datamanager.h"
#include "delayunitconver.h"
#include "speakertype.h"
#include "uiscale.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int RowHeight = 28;

QFont dialogFont(int px)
{
    return UiScale::scaledFont(px);
}

} // namespace

DelayDistanceDialog::DelayDistanceDialog(const QString& serial, QWidget* parent)
    : DialogContent(parent)
    , m_serial(serial)
    , m_outputs(activeOutputs())
    , m_note(new QLabel(this))
    , m_unitLabel(new QLabel(this))
    , m_unitBox(new QComboBox(this))
    , m_temperatureLabel(new QLabel(this))
    , m_temperatureBox(new QDoubleSpinBox(this))
    , m_speedLabel(new QLabel(this))
    , m_error(new QLabel(this))
    , m_applyBtn(new QPushButton(this))
    , m_cancelBtn(new QPushButton(this))
{
    setObjectName(QStringLiteral("delayDistances"));
    const QFont font = dialogFont(12);
    m_note->setWordWrap(true);
    m_note->setFont(font);
    m_unitLabel->setFont(font);
    // Qt's combo box is heard by its current item; the label names it.
    m_unitLabel->setBuddy(m_unitBox);
    m_unitBox->setObjectName(QStringLiteral("distanceUnit"));
    m_unitBox->setFont(font);
    // The unit names arrive with the language, after the first size was taken.
    m_unitBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The item data carries the unit code, while the texts stay empty until retranslate() sets
    // them by index. The order here must therefore match the indices 0 and 1 used there.
    m_unitBox->addItem(QString(), int(Centimetre));
    m_unitBox->addItem(QString(), int(Inch));
    m_temperatureLabel->setFont(font);
    m_temperatureBox->setObjectName(QStringLiteral("cabinTemperature"));
    m_temperatureBox->setFont(font);
    m_temperatureBox->setRange(DelayUnitConver::MinCelsius, DelayUnitConver::MaxCelsius);
    m_temperatureBox->setDecimals(1);
    m_temperatureBox->setSingleStep(1.0);
    m_temperatureBox->setSuffix(QStringLiteral(" \u00B0C"));
    m_temperatureBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_temperatureBox->setFixedSize(UiScale::w(90), UiScale::h(24));
    m_speedLabel->setObjectName(QStringLiteral("speedOfSound"));
    m_speedLabel->setFont(font);
    m_error->setObjectName(QStringLiteral("distanceError"));
    m_error->setWordWrap(true);
    m_error->setFont(font);
    m_error->setStyleSheet(QStringLiteral("color: rgb(255, 110, 80);"));
    m_error->hide();
    m_applyBtn->setObjectName(QStringLiteral("applyBtn"));
    m_applyBtn->setDefault(true);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    for (QPushButton* b : {m_applyBtn, m_cancelBtn}) {
        b->setFont(dialogFont(13));
        b->setFixedSize(UiScale::w(90), UiScale::h(25));
    }

    // Stored distances are numbers in the stored unit, so they are shown without conversion. This
    // runs before the signals are connected, so loading the values doesn't start a unit
    // conversion.
    const ConfigManger::DelayDistances stored = ConfigManger::instance()->delayDistances(serial);
    // A stored code other than Inch is taken as centimetres, so findData() looks for a unit the
    // box really has.
    m_shownUnit = stored.unit == Inch ? Inch : Centimetre;
    m_unitBox->setCurrentIndex(m_unitBox->findData(m_shownUnit));
    m_temperatureBox->setValue(stored.temperature);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(UiScale::h(4));
    for (int chn : std::as_const(m_outputs)) {
        Row row{chn, new QLabel(this), new QLineEdit(this), new QLabel(this)};
        row.name->setFont(font);
        row.edit->setObjectName(QStringLiteral("distance%1").arg(chn));
        row.edit->setFont(font);
        row.edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.edit->setFixedSize(UiScale::w(90), UiScale::h(24));
        row.unit->setFont(font);
        // An output without a stored distance keeps an empty field, which Apply refuses, so a
        // missing value can't pass as 0.
        if (stored.distances.contains(chn))
            row.edit->setText(format(stored.distances.value(chn)));
        // Return in a field applies, as the default button would.
        connect(row.edit, &QLineEdit::returnPressed, this, &DelayDistanceDialog::doApplyBtnClicked);
        // A refusal stays until the entries change.
        connect(row.edit, &QLineEdit::textEdited, m_error, [this] {
            m_error->clear();
            m_error->hide();
        });
        // The size before the append is the index of the new row, which keeps grid rows and m_rows
        // in step.
        const int r = m_rows.size();
        grid->addWidget(row.name, r, 0);
        grid->addWidget(row.edit, r, 1);
        grid->addWidget(row.unit, r, 2);
        m_rows.append(row);
    }
    grid->setColumnStretch(0, 1);

    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(m_unitLabel);
    unitRow->addWidget(m_unitBox);
    unitRow->addStretch(1);
    unitRow->addWidget(m_temperatureLabel);
    unitRow->addWidget(m_temperatureBox);
    unitRow->addSpacing(UiScale::w(8));
    unitRow->addWidget(m_speedLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_applyBtn);
    buttons->addSpacing(UiScale::w(30));
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(16), UiScale::h(8), UiScale::w(16), UiScale::h(12));
    layout->addWidget(m_note);
    layout->addLayout(unitRow);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(m_error);
    layout->addLayout(buttons);

    connect(m_applyBtn, &QPushButton::clicked, this, &DelayDistanceDialog::doApplyBtnClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &DelayDistanceDialog::doCancelBtnClicked);
    connect(m_unitBox, &QComboBox::currentIndexChanged, this, &DelayDistanceDialog::doUnitChanged);
    connect(m_temperatureBox, &QDoubleSpinBox::valueChanged, this,
            &DelayDistanceDialog::doTemperatureChanged);
    // Sets the texts, the unit names and the speed label, none of which has content before this
    // call.
    retranslate();
}

// Lists the outputs that have a speaker type. With types 0, 3, 0, 5 on four outputs the result is
// 1 and 3, counted from zero. Without a DataManager the list is empty and the dialog has no rows.
QVector<int> DelayDistanceDialog::activeOutputs()
{
    QVector<int> outputs;
    DataManager* data = DataManager::instance();
    if (!data)
        return outputs;
    const int count = qMin(data->outputCount(), int(DataManager::ChannelCount));
    for (int c = 0; c < count; ++c)
        if (data->speakerType(c) != 0)
            outputs.append(c);
    // When no output has a type yet, all of them are offered rather than an empty dialog.
    if (outputs.isEmpty())
        for (int c = 0; c < count; ++c)
            outputs.append(c);
    return outputs;
}

// Returns nullptr for a channel that has no row, for instance one left out by activeOutputs().
QLineEdit* DelayDistanceDialog::distanceEdit(int chnId) const
{
    for (const Row& row : m_rows)
        if (row.chnId == chnId)
            return row.edit;
    return nullptr;
}

double DelayDistanceDialog::speedOfSound() const
{
    return DelayUnitConver::speedOfSound(m_temperatureBox->value());
}

// The unit the entries are written in. While doUnitChanged() runs, the combo box is already on the
// new unit but this still gives the old one.
int DelayDistanceDialog::unit() const
{
    return m_shownUnit;
}

QString DelayDistanceDialog::errorText() const
{
    return m_error->text();
}

// Grows with the rows: 8 outputs give 230 + 8 * 28 = 454. The numbers are returned without
// UiScale.
QSize DelayDistanceDialog::contentSize() const
{
    return QSize(480, 230 + RowHeight * int(m_rows.size()));
}

// Reads a number in the user's locale first and in the C locale second. With a German locale
// "12,5" is read at the first try and "12.5" at the second, but "1.234" already counts as 1234 at
// the first. On failure *value is left untouched.
bool DelayDistanceDialog::parse(const QString& text, double* value)
{
    bool ok = false;
    double v = QLocale().toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QString DelayDistanceDialog::format(double value)
{
    // Tenths are as fine as a tape measure reads.
    return QLocale().toString(std::round(value * 10.0) / 10.0, 'g', 7);
}

// Shows why Apply stopped and selects the offending text, so that typing replaces it. The dialog
// stays open.
void DelayDistanceDialog::refuse(const Row& row, const QString& message)
{
    m_error->setText(message);
    m_error->show();
    row.edit->setFocus();
    row.edit->selectAll();
}

// Checks the rows from top to bottom and stops at the first bad one. Nothing is stored or emitted
// until every row has passed, so a refusal leaves the earlier settings as they were.
void DelayDistanceDialog::doApplyBtnClicked()
{
    const double toCm = m_shownUnit == Inch ? CmPerInch : 1.0;
    // The limit is converted to the shown unit, so it compares directly with what was typed. In
    // inches 10 m is slightly more than 393.7, so the figure named in the message is itself
    // accepted.
    const double limit = MaxDistanceCm / toCm;
    ConfigManger::DelayDistances kept;
    kept.unit = m_shownUnit;
    kept.temperature = m_temperatureBox->value();
    QMap<int, double> distancesCm;
    for (const Row& row : std::as_const(m_rows)) {
        const int n = row.chnId + 1;
        const QString text = row.edit->text().trimmed();
        double v = 0.0;
        if (text.isEmpty()) {
            refuse(row, tr("Output %1: please enter its distance.").arg(n));
            return;
        }
        if (!parse(text, &v)) {
            refuse(row, tr("Output %1: \"%2\" is not a distance.").arg(n).arg(text));
            return;
        }
        if (v < 0.0) {
            refuse(row, tr("Output %1: a distance cannot be negative.").arg(n));
            return;
        }
        if (v > limit) {
            refuse(row, m_shownUnit == Inch
                            ? tr("Output %1: at most 10 m (393.7 in) is allowed.").arg(n)
                            : tr("Output %1: at most 10 m (1000 cm) is allowed.").arg(n));
            return;
        }
        // Two copies are kept: the number as entered, so the dialog shows it again in the same
        // unit next time, and its length in centimetres for the receivers of distancesApplied().
        kept.distances.insert(row.chnId, v);
        distancesCm.insert(row.chnId, v * toCm);
    }
    m_error->clear();
    m_error->hide();
    ConfigManger::instance()->setDelayDistances(m_serial, kept);
    // Emitted before the close request, so directly connected receivers get the distances while
    // the dialog is still open.
    emit distancesApplied(distancesCm, speedOfSound());
    emit closeRequest(ResultOk);
}

// Leaves without storing anything, so changes to unit, temperature and distances are all dropped.
void DelayDistanceDialog::doCancelBtnClicked()
{
    emit closeRequest(ResultCancel);
}

// Rewrites the entries for the newly chosen unit. Each conversion is rounded to tenths, so
// switching there and back can shift a value: 100 cm becomes 39.4 in, which returns as 100.1 cm.
void DelayDistanceDialog::doUnitChanged(int index)
{
    const int unit = m_unitBox->itemData(index).toInt();
    // Without the test for the same unit, the factor below would convert entries that are already
    // in it.
    if (unit == m_shownUnit || (unit != Centimetre && unit != Inch))
        return;
    // The entries keep their lengths: what can be read as a number is converted.
    const double factor = unit == Inch ? 1.0 / CmPerInch : CmPerInch;
    for (const Row& row : std::as_const(m_rows)) {
        // Empty, unreadable or negative text stays as typed, and Apply reports it later.
        double v = 0.0;
        if (parse(row.edit->text().trimmed(), &v) && v >= 0.0)
            row.edit->setText(format(v * factor));
    }
    // Must be set before retranslate(), which takes the unit labels beside the fields from it.
    m_shownUnit = unit;
    retranslate();
}

// The argument isn't needed because speedOfSound() reads the box itself. retranslate() calls this
// too, so the number follows the decimal sign of a new language.
void DelayDistanceDialog::doTemperatureChanged(double)
{
    m_speedLabel->setText(tr("%1 m/s").arg(QLocale().toString(speedOfSound(), 'f', 1)));
    m_temperatureBox->setAccessibleDescription(m_speedLabel->text());
}

// Runs at the end of the constructor, on a language change and after a unit change. It renews
// labels and accessible texts but leaves the typed distances alone.
void DelayDistanceDialog::retranslate()
{
    m_note->setText(
        tr("Measure the distance from each speaker to the listening position. On \"Apply\" the "
           "farthest speaker gets no delay and every other output is delayed by how much closer "
           "it is, at the speed of sound in the cabin (343.2 m/s at 20 °C), so the sound of "
           "all speakers arrives together."));
    m_unitLabel->setText(tr("Unit"));
    m_temperatureLabel->setText(tr("Cabin temperature"));
    m_temperatureBox->setAccessibleName(tr("Cabin temperature"));
    doTemperatureChanged(m_temperatureBox->value());
    m_unitBox->setItemText(0, tr("Centimetres (cm)"));
    m_unitBox->setItemText(1, tr("Inches (in)"));
    // Room for the longer name beside the style sheet's arrow (14 px), padding (2 x 4 px) and
    // border (2 x 1 px), with a few pixels to spare.
    const QFontMetrics fm(m_unitBox->font());
    int widest = 0;
    for (int i = 0; i < m_unitBox->count(); ++i)
        widest = qMax(widest, fm.horizontalAdvance(m_unitBox->itemText(i)));
    // The arrow, padding and border take 14 + 8 + 2 = 24 pixels, which leaves 6 of the 30 to
    // spare.
    m_unitBox->setMinimumWidth(widest + 30);
    m_unitBox->setAccessibleName(tr("Distance unit"));
    m_applyBtn->setText(tr("Apply"));
    m_cancelBtn->setText(tr("Cancel"));
    const QString unitText = m_shownUnit == Inch ? tr("in") : tr("cm");
    DataManager* data = DataManager::instance();
    for (const Row& row : std::as_const(m_rows)) {
        const int n = row.chnId + 1;
        // Without a DataManager the type counts as 0, and the row shows just the output number.
        const int type = data ? data->speakerType(row.chnId) : 0;
        row.name->setText(type != 0 ? tr("Output %1 (%2)").arg(n).arg(speakerTypeName(type))
                                    : tr("Output %1").arg(n));
        row.edit->setAccessibleName(tr("Output %1 distance").arg(n));
        // The unit stands in a separate label, so it is repeated here for screen readers that
        // announce only the field.
        row.edit->setAccessibleDescription(unitText);
        row.unit->setText(unitText);
    }
}

void DelayDistanceDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

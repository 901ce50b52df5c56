<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>AbCompareBar</name>
    <message>
        <source>Switching to version %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 is live</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch between versions A and B of the configuration; only the values that differ are sent. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A/B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A/B comparison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy A to B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version B becomes a copy of version A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What changed ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the values that differ from the last load, a preset file or the other version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A/B comparison menu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PC SW Version: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AllOutputConfigPanel</name>
    <message>
        <source>Link on in group %1; no other output is linked there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linked with Output %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linked with Outputs %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not linked; a click links it in group %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not linked; a click links it with Output %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not linked; a click links it with Outputs %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnswerDialog</name>
    <message>
        <source>Notice</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutoEqDialog</name>
    <message>
        <source>The lowest frequency must lie below the highest.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 has no measurement.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>House Curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target curve (*.txt *.frd *.csv);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The house curve was not loaded.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max. boost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>House curve...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic EQ lowest frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic EQ highest frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic EQ maximum boost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic EQ target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic EQ predicted response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic EQ bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply automatic EQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel automatic EQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic EQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Output %1: %n band(s) used; largest deviation from the target %2 dB between %3 Hz and %4 Hz.</source>
        <translation>
            <numerusform>Output %1: %n band used; largest deviation from the target %2 dB between %3 Hz and %4 Hz.</numerusform>
            <numerusform>Output %1: %n bands used; largest deviation from the target %2 dB between %3 Hz and %4 Hz.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ChnDelaySetPanel</name>
    <message>
        <source>MUTE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>180°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 delay ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 delay cm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 polarity inverted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switches output %1 on or off, as on the main page (off: muted, its delay is kept)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DSPDevice</name>
    <message>
        <source>Upgrade timeout, please re-plug the USB, and then try to upgrade again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSP Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading ... %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading ... %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing ... %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending app ... %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending Remote app ... %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send request failed !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read data failed !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write data failed !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a upgrade file ...</source>
        <translation>Select upgrade file ...</translation>
    </message>
    <message>
        <source>Invaid package ! Please select the correct upgrade file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invaid package ! continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device will reboot and enter upgrade process! The system automatically restores the factory Settings. After the system restores the factory Settings, presets will be reset. You need to save the required preset in the PC before this step. Do you want continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device will reboot and enter upgrade process! Do you want continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prepare for upgrade ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset device ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset DSP failed !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting device ready to upgrade ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prepare upgrading, app size:%1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade failed, recived crc(%1), need(%2) !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade timeout, please re-plug the USB, and then try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade failed, please re-plug the USB, and then try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait for a minutes...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a Remote upgrade file ...</source>
        <translation>Select remote upgrade file ...</translation>
    </message>
    <message>
        <source>Null package !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Device will reboot and enter upgrade process! Do you want continue ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prepare for remote upgrade ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prepare Remote upgrading, app size:%1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote upgrade success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote upgrade failed, recived crc(%1), need(%2) !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote upgrade timeout, please re-plug the USB, and then try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote upgrade failed, please re-plug the USB, and then try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version of the software can be upgraded. Whether to upgrade it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device will be restored to the factory settings and all configurations will be erased. Do you want to continue?</source>
        <translation>The device will be reset to factory settings and all configurations will be deleted. Do you want to continue?</translation>
    </message>
    <message>
        <source>Factory reset failed !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Factory reseting, please wait ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Factory reset success !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device removed, loading stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device did not answer while its settings were being read, so they were not loaded. Replug the device or press Retry to read them again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device is waiting in its upgrade loader: the last firmware upgrade did not finish. Upgrade the firmware to bring it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File: %1 (carried by the program)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware on the unit: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware in the file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit: %1, serial number %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DelayCloser</name>
    <message>
        <source>Warning!!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program has been opened, please check!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ruvoctl is working on the DSP. Please start RUVO again when it has finished.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DelayDistanceDialog</name>
    <message>
        <source>Output %1: please enter its distance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1: &quot;%2&quot; is not a distance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1: a distance cannot be negative.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1: at most 10 m (393.7 in) is allowed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1: at most 10 m (1000 cm) is allowed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centimetres (cm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inches (in)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 m/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cabin temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure the distance from each speaker to the listening position. On &quot;Apply&quot; the farthest speaker gets no delay and every other output is delayed by how much closer it is, at the speed of sound in the cabin (343.2 m/s at 20 °C), so the sound of all speakers arrives together.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DelayGroupSelPanel</name>
    <message>
        <source>Output %1 delay group %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delay group %1: a delay change of one output of the group moves every output of it by as much; click again to leave the group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DelayPanel</name>
    <message>
        <source>Speaker distances</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distances ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align every output from the distances of its speaker to the listening position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limited to 15 ms: outputs %1. Their speakers are more than %2 cm closer than the farthest one and cannot be fully aligned.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceFeedback</name>
    <message>
        <source>The file %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a folder, not a file. Please choose a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a regular file (a pipe, socket or device). Please choose a file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EqConfigPanel</name>
    <message>
        <source>Eq Value will be reset, continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BYP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EQ bypass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EQ reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MEAS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EQ measurement and filter files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EQ measurement menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Filters...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Filters...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Measurement...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic EQ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bypass: while on, the EQ bands of the selected output are not applied (its crossover stays)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset: every EQ band of the edited outputs back to 0 dB (asks first)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement: import or export EQ filters, load or take a measurement, automatic EQ</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EqFilterConfigPanel</name>
    <message>
        <source>Band %1 gain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band %1 frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band %1 Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band %1: %2 dB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EqMeasureFlows</name>
    <message>
        <source>Select an output channel first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter text (*.txt);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The filters were not imported.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write %1 peaking filters to output %2 and its EQ group (%3 channels)? All other bands become flat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write %1 peaking filters to output %2? All other bands become flat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 has no active peaking band to export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The filters could not be written to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency response (*.txt *.frd *.csv);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The measurement was not loaded.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load a measurement for output %1 first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without the shelves, %1 peaking filters are written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert shelves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip shelves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds several measurements. Which one is output %2&apos;s?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The measurement was loaded from %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n value(s) clamped to the device&apos;s limits:</source>
        <translation>
            <numerusform>%n value clamped to the device&apos;s limits:</numerusform>
            <numerusform>%n values clamped to the device&apos;s limits:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n shelf filter(s) converted into peaking bands:</source>
        <translation>
            <numerusform>%n shelf filter converted into peaking bands:</numerusform>
            <numerusform>%n shelf filters converted into peaking bands:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n filter(s) skipped:</source>
        <translation>
            <numerusform>%n filter skipped:</numerusform>
            <numerusform>%n filters skipped:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n note(s):</source>
        <translation>
            <numerusform>%n note:</numerusform>
            <numerusform>%n notes:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileChoice</name>
    <message numerus="yes">
        <source>%n file(s) exist already and will be replaced:</source>
        <translation>
            <numerusform>%n file exists already and will be replaced:</numerusform>
            <numerusform>%n files exist already and will be replaced:</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilterConfigPanel</name>
    <message>
        <source>High Pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High pass on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High pass frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High pass frequency in Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High pass characteristic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High pass characteristic list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High pass slope</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High pass slope list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low Pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low pass on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low pass frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low pass frequency in Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low pass characteristic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low pass characteristic list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low pass slope</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low pass slope list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Characteristic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slope</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linkwitz-Riley filters have even slopes only; drawn as %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilterEnableBtn</name>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilterText</name>
    <message>
        <source>low shelf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>high shelf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>notch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>low pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>high pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>band pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: the preamp line is not &quot;Preamp: &lt;gain&gt; dB&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: a filter line needs a colon after its number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: a filter must be switched ON or OFF.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: &quot;%2&quot; is not followed by a number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: the bandwidth must be above 0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: a peaking filter needs Fc, Gain and Q.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: frequency and Q must be above 0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds no filter lines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The preamp of %1 dB is not applied; set the channel level if needed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 (%3) skipped, the device has peaking bands only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: frequency %2 Hz set to %3 Hz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: gain %2 dB set to %3 dB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Q %2 set to %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: skipped, all 31 bands are taken by stronger filters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 (%3) skipped, it has no Fc or no Gain.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 (%3) skipped, no band is left for it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 (%3) at %4 Hz, %5 dB, as peaking bands (%6), at most %7 dB off over %8 to %9 Hz, %10 dB over the whole range.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FineEqPanel</name>
    <message>
        <source> Fine EQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Allpass EQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freq</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine EQ gain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine EQ gain in dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine EQ frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine EQ frequency in Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine EQ Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine EQ Q value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EQ page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All-pass frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All-pass Q</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The unit runs settings that differ from its preset %1 as last stored or recalled. Store them into preset %1 before closing?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Values changed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Store</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What changed ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storing preset %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset %1 was not stored: the unit did not take it. The window stays open.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LineEditScenePanel</name>
    <message>
        <source>Scene</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>InValid name</source>
        <translation>No vaild name</translation>
    </message>
    <message>
        <source>Save Scene %1?</source>
        <translation>Save Preset %1?</translation>
    </message>
    <message>
        <source>Saving ... %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save current configuration !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Scene %1?</source>
        <translation>Read Preset %1?</translation>
    </message>
    <message>
        <source>Loading ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Scene %1?</source>
        <translation>Delete Preset %1?</translation>
    </message>
    <message>
        <source>Delete sence %1 ...</source>
        <translation>Delete preset %1 ...</translation>
    </message>
    <message>
        <source>Delete sence %1 successfully !</source>
        <translation>Delete preset %1 successfully !</translation>
    </message>
    <message>
        <source>Delete sence %1 failed !</source>
        <translation>Delete preset %1 failed !</translation>
    </message>
    <message>
        <source>Preset ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset Switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WRITE</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>READ</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Preset %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset %1 name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset %1 switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset %1 current</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LittleChnSetPanel</name>
    <message>
        <source>%1 to Output %2 level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 to Output %2 on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 to Output %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainVolPanel</name>
    <message>
        <source>Input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input master level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input master level in dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input master mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output master level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output master level in dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output master mute</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Debug</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasureDialog</name>
    <message>
        <source>Good</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playback device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSP input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output to measure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High-level input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low-level input (AUX)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth / AUX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPDIF (optical)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coaxial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magnitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impulse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure without the output&apos;s EQ, delay and polarity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use on the EQ page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrival (ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SNR (dB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measured curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level check on output %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measuring output %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No output has a speaker type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1: microphone peak %2 dBFS, SNR %3 dB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done. The DSP has its settings back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped. The DSP has its settings back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
The DSP has its settings back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>output%1.txt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement text (*.txt);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved %1 and %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>measured output %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1&apos;s measurement is on the EQ page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone calibration...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone calibration file %1 is missing; measuring without it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
Measuring without a calibration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No microphone calibration: the microphone&apos;s own response stays in the measurements.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>90°: microphone pointing up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0°: microphone pointing at the speaker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration file (*.txt *.cal *.frd);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
The calibration in use is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The next measurements take %1 out.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasurePlot</name>
    <message>
        <source>dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hz</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Measurement</name>
    <message>
        <source>The recording ended before the measurement signal did.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone delivers no signal: check that it is connected and selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording clips: lower the output level or the microphone gain.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording has a gap of %1 ms: samples were lost on the way.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No sound was recorded: check the DSP input, the output level and the microphone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timing marker of the reference output was not heard: check that the reference output plays.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The measured output gave no sound: check its speaker and its level.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sound is too weak against the noise (signal-to-noise ratio %1 dB).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The signal-to-noise ratio is low (%1 dB): the result may be unsteady.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No measurement is good enough to be averaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The measurements to average have different frequencies.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1 of the calibration file is not a frequency and a level.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1 of the calibration file: the frequencies must rise from above 0 Hz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The calibration file holds fewer than two points.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The calibration file %1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 is too large for a calibration file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timing markers are %1 ppm off their places: the recording lost or repeated samples.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasurementDspControl</name>
    <message>
        <source>No DSP connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The DSP has no output %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A measurement is already running.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasurementRun</name>
    <message>
        <source>A measurement is already running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to measure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The measurement settings are not valid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The playback device cannot be opened: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone cannot be opened: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone stopped: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The playback stopped: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise Gate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>I/O</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Firmware upgrade</translation>
    </message>
    <message>
        <source>Remote Firmware Upgrade</source>
        <translation>Remote firmware upgrade</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Factory reset</translation>
    </message>
    <message>
        <source>Load Scene From File</source>
        <translation>Load preset from PC</translation>
    </message>
    <message>
        <source>Save Scene To File</source>
        <translation>Save preset to PC</translation>
    </message>
    <message>
        <source>Load Whole Scene</source>
        <translation>Load presets from PC</translation>
    </message>
    <message>
        <source>Save Whole Scene</source>
        <translation>Save all presets to PC</translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected unit: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MixChnTitle</name>
    <message>
        <source>High </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aux </source>
        <translation>Low </translation>
    </message>
    <message>
        <source>Low </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BT </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPDIF </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSD </source>
        <translation>COAX </translation>
    </message>
    <message>
        <source>%1 active</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MixSource</name>
    <message>
        <source>SOURCE</source>
        <translation>Main Input</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Main input</translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>LOW-IN</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>COAX</translation>
    </message>
</context>
<context>
    <name>MixSpeakerPanel</name>
    <message>
        <source>NOTUSED</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Front L FULL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R FULL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front L High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front L Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front L Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front Center Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front Center High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front Center Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front Center Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D-pillar L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D-pillar R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subwoofer_1</source>
        <translation>Sub 1</translation>
    </message>
    <message>
        <source>Subwoofer_2</source>
        <translation>Sub 2</translation>
    </message>
    <message>
        <source>Subwoofer_3</source>
        <translation>Sub 3</translation>
    </message>
    <message>
        <source>Subwoofer_4</source>
        <translation>Sub 4</translation>
    </message>
    <message>
        <source>Output %1 speaker type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speaker role of output %1: click for the list; a role another output has is not offered</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MsgBox</name>
    <message>
        <source>Notice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoiseSetView</name>
    <message>
        <source>Noise Gate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise Gate Set</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Gate Switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Threshold Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Threshold Trigger Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise gate on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise gate threshold in dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise gate trigger time in ms</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionDialog</name>
    <message>
        <source>Notice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputConfigPanel</name>
    <message>
        <source>NOTUSED</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Front L FULL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R FULL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front L High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front L Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front L Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front Center Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front Center High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front Center Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front Center Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D-pillar L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D-pillar R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subwoofer_1</source>
        <translation>Sub 1</translation>
    </message>
    <message>
        <source>Subwoofer_2</source>
        <translation>Sub 2</translation>
    </message>
    <message>
        <source>Subwoofer_3</source>
        <translation>Sub 3</translation>
    </message>
    <message>
        <source>Subwoofer_4</source>
        <translation>Sub 4</translation>
    </message>
    <message>
        <source>Output %1 level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 level in dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 link group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 speaker type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switches output %1 on or off (off: muted, its level is kept)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speaker role of output %1: click for the list; a new role brings its default crossover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selects output %1 for EQ editing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputSelPanel</name>
    <message>
        <source>180°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 visible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 polarity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows or hides the curve of output %1 in the EQ view</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParamName</name>
    <message>
        <source>Output %1 level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 polarity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 speaker type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 EQ bypass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 band %2 gain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 band %2 Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 band %2 type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 high-pass frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 low-pass frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 band %2 frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 high-pass slope</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 low-pass slope</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 high-pass characteristic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 low-pass characteristic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished">Main input</translation>
    </message>
    <message>
        <source>Sub attack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise gate threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise gate attack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise gate delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>COAX</translation>
    </message>
    <message>
        <source>Output %1 on/off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub mix source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub mix share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub mix on/off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise gate on/off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master input level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master input on/off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master output level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master output on/off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mixer output %1 input %2 source %3 level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mixer output %1 input %2 source %3 switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>peaking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all-pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Butterworth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bessel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linkwitz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dB/oct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>LOW-IN</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>NOTUSED</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Front L FULL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R FULL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front L High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front L Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front L Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front R Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear L Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear R Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subwoofer_1</source>
        <translation>Sub 1</translation>
    </message>
    <message>
        <source>Subwoofer_2</source>
        <translation>Sub 2</translation>
    </message>
    <message>
        <source>Front Center Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front Center High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front Center Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front Center Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D-pillar L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D-pillar R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STW L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STW R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subwoofer_3</source>
        <translation>Sub 3</translation>
    </message>
    <message>
        <source>Subwoofer_4</source>
        <translation>Sub 4</translation>
    </message>
</context>
<context>
    <name>ResponseFile</name>
    <message>
        <source>The file is larger than 10 MB and was not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is not a text file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: a frequency and a level in dB were expected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: the phase is not a number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: the frequency must be above 0 Hz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: the frequency is not above the one before; frequencies must rise without repeats.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: the number of columns differs from the lines before.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds %1 data points; at least %2 are needed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is UTF-16 text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is not UTF-8 text; it was read in the code page %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text before the data was skipped (line %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text after the data was skipped (line %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text before the data was skipped (lines %1 to %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text after the data was skipped (lines %1 to %2).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SceneFileFlows</name>
    <message>
        <source>Another scene operation is still running. Please wait until it has finished.</source>
        <translation>Another preset operation is still running. Please wait until it has finished.</translation>
    </message>
    <message>
        <source>Save to a single file or multiple files?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A single file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>multiple files</source>
        <translation>Multiple files</translation>
    </message>
    <message>
        <source>Load from a single file or multiple files?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a file to save scene ...</source>
        <translation>Select a file to save preset ...</translation>
    </message>
    <message>
        <source>Reading scene %1 from device ...</source>
        <translation>Reading preset %1 from device ...</translation>
    </message>
    <message>
        <source>Write scene %1 to file ...</source>
        <translation>Write preset %1 to file ...</translation>
    </message>
    <message>
        <source>Write scene %1 to file successful !</source>
        <translation>Write preset %1 to file successful !</translation>
    </message>
    <message>
        <source>Write scene %1 to file failed !</source>
        <translation>Write preset %1 to file failed !</translation>
    </message>
    <message>
        <source>Writing current scene configuration to file...</source>
        <translation>Writing current preset configuration to file...</translation>
    </message>
    <message>
        <source>Save the current scene configuration to the file successfully!</source>
        <translation>Save the current preset configuration to the file successfully!</translation>
    </message>
    <message>
        <source>Save the current scene configuration to the file failed!</source>
        <translation>Save the current preset configuration to the file failed!</translation>
    </message>
    <message>
        <source>Import to scene ...</source>
        <translation>Select preset ...</translation>
    </message>
    <message>
        <source>Select scene file ...</source>
        <translation>Select preset file ...</translation>
    </message>
    <message>
        <source>Write data to scene %1 ...</source>
        <translation>Write data to preset %1 ...</translation>
    </message>
    <message>
        <source>Write data to scene %1 success !</source>
        <translation>Write data to preset %1 success !</translation>
    </message>
    <message>
        <source>Write data to scene %1 failed !</source>
        <translation>Write data to preset %1 failed !</translation>
    </message>
    <message>
        <source>Refresh parameter ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh parameter failed !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a scene file to import ...</source>
        <translation>Select a preset file to import ...</translation>
    </message>
    <message>
        <source>The selected file is invalid!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing scene file ...</source>
        <translation>Importing preset file ...</translation>
    </message>
    <message>
        <source>Scene file imported successfully!</source>
        <translation>Preset file imported successfully!</translation>
    </message>
    <message>
        <source>Scene file imported failed!</source>
        <translation>Preset file imported failed!</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No valid scene !</source>
        <translation>No vaild preset!</translation>
    </message>
    <message>
        <source>Save Scenes ...</source>
        <translation>Save Presets ...</translation>
    </message>
    <message>
        <source>Write scene failed !</source>
        <translation>Write preset failed !</translation>
    </message>
    <message>
        <source>Read scene %1 ...</source>
        <translation>Read preset %1 ...</translation>
    </message>
    <message>
        <source>Read scene %1 failed !</source>
        <translation>Read preset %1 failed !</translation>
    </message>
    <message>
        <source>Export scene finished !</source>
        <translation>Export presets finished !</translation>
    </message>
    <message>
        <source>Select a directory to save scene ...</source>
        <translation>Select storage location ...</translation>
    </message>
    <message>
        <source>File is invail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select scene files ...</source>
        <translation>Select preset files ...</translation>
    </message>
    <message>
        <source>Import scene finished !</source>
        <translation>Import preset finished !</translation>
    </message>
    <message>
        <source>Import scene finished ! Scenes not written: %1</source>
        <translation>Import preset finished ! Presets not written: %1</translation>
    </message>
</context>
<context>
    <name>SceneFileSelctor</name>
    <message>
        <source>Select scene file ...</source>
        <translation>Select preset file ...</translation>
    </message>
    <message>
        <source>Invalid scene file !</source>
        <translation>Invalid preset file !</translation>
    </message>
    <message>
        <source>Select scene files ...</source>
        <translation>Select preset files ...</translation>
    </message>
    <message>
        <source>Select sence files ...</source>
        <translation>Select preset files ...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look up ...</source>
        <translation>Browse ...</translation>
    </message>
    <message>
        <source>Look up file for preset %1</source>
        <translation>Browse for the file of preset %1</translation>
    </message>
    <message>
        <source>Preset %1 file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SceneSelector</name>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Preset</translation>
    </message>
</context>
<context>
    <name>SelectDialog</name>
    <message>
        <source>Notice</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SourceSelPanel</name>
    <message>
        <source>SOURCE</source>
        <translation>Main Input</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>LOW-IN</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>COAX</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Main input</translation>
    </message>
</context>
<context>
    <name>SpeakerRoleList</name>
    <message>
        <source>Front</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subwoofer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeakerShowPanel</name>
    <message>
        <source>Car with the speakers</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SubChnMixPanel</name>
    <message>
        <source>HIGH-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>LOW-IN</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>COAX</translation>
    </message>
    <message>
        <source>enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>disable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub Mix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub Source</source>
        <translation>Mix Input</translation>
    </message>
    <message>
        <source>Sub Gain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub AttackTime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub DelayTime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub Threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>noiseEnable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>noiseThreshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>noiseAttackMs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>noiseDelayMs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub source</source>
        <translation>Mix input</translation>
    </message>
    <message>
        <source>Sub gain in percent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub attack time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub delay time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub threshold in percent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise gate on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise gate threshold in dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise gate attack time in ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise gate delay time in ms</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SubMixPanel</name>
    <message>
        <source>Sub Source</source>
        <translation>Mix Input</translation>
    </message>
    <message>
        <source>Sub source</source>
        <translation>Mix input</translation>
    </message>
    <message>
        <source>Sub level</source>
        <translation>Mix level</translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>LOW-IN</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>COAX</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>50%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>80%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100%</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SubSetView</name>
    <message>
        <source>Sub Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select channel(Up to 4 channels)</source>
        <translation>Please select channel (Up to 4 channels)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make the chosen channels subwoofers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>180°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subwoofer polarity inverted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subwoofer mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CH %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel %1 as subwoofer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subwoofer now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SysManager</name>
    <message>
        <source>The device did not take the change. Check the USB connection.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TitleItem</name>
    <message>
        <source>Output %1 on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switches output %1 on or off (off: muted, its level is kept)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UndoControls</name>
    <message>
        <source>A load from the device, a preset recall or a change of device starts a new history.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Undo: %1 and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Redo: %1 and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WhatChangedDialog</name>
    <message>
        <source>Select a preset file to compare with ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a preset file of this device; the comparison stays as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last loaded from the device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset file ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The other A/B version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What the working configuration is compared with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Differences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing differs from the reference.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close what changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The preset as stored on the unit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WndTitleBar</name>
    <message>
        <source>Minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>eqwin</name>
    <message>
        <source>EQ curves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No band selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High-pass filter: %1 Hz, order %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low-pass filter: %1 Hz, order %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band %1: %2 Hz, %3 dB, Q %4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AbCompareBar</name>
    <message>
        <source>Switching to version %1 ...</source>
        <translation>Wechsel zu Version %1 ...</translation>
    </message>
    <message>
        <source>Version %1 is live</source>
        <translation>Version %1 ist aktiv</translation>
    </message>
    <message>
        <source>Switch between versions A and B of the configuration; only the values that differ are sent. %1</source>
        <translation>Zwischen den Versionen A und B der Konfiguration wechseln; nur abweichende Werte werden gesendet. %1</translation>
    </message>
    <message>
        <source>A/B</source>
        <translation>A/B</translation>
    </message>
    <message>
        <source>A/B comparison</source>
        <translation>A/B-Vergleich</translation>
    </message>
    <message>
        <source>Live version</source>
        <translation>Aktive Version</translation>
    </message>
    <message>
        <source>Copy A to B</source>
        <translation>A nach B kopieren</translation>
    </message>
    <message>
        <source>Version B becomes a copy of version A</source>
        <translation>Version B wird eine Kopie von Version A</translation>
    </message>
    <message>
        <source>What changed ...</source>
        <translation>Was hat sich geändert ...</translation>
    </message>
    <message>
        <source>List the values that differ from the last load, a preset file or the other version</source>
        <translation>Die Werte auflisten, die vom letzten Laden, einer Preset-Datei oder der anderen Version abweichen</translation>
    </message>
    <message>
        <source>A/B comparison menu</source>
        <translation>A/B-Vergleichsmenü</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>PC SW Version: %1</source>
        <translation>PC-Software-Version: %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AllOutputConfigPanel</name>
    <message>
        <source>Link on in group %1; no other output is linked there</source>
        <translation>Verknüpfung an in Gruppe %1; dort ist noch kein anderer Ausgang verknüpft</translation>
    </message>
    <message>
        <source>Linked with Output %1</source>
        <translation>Verknüpft mit Ausgang %1</translation>
    </message>
    <message>
        <source>Linked with Outputs %1</source>
        <translation>Verknüpft mit den Ausgängen %1</translation>
    </message>
    <message>
        <source>Not linked; a click links it in group %1</source>
        <translation>Nicht verknüpft; ein Klick verknüpft ihn in Gruppe %1</translation>
    </message>
    <message>
        <source>Not linked; a click links it with Output %1</source>
        <translation>Nicht verknüpft; ein Klick verknüpft ihn mit Ausgang %1</translation>
    </message>
    <message>
        <source>Not linked; a click links it with Outputs %1</source>
        <translation>Nicht verknüpft; ein Klick verknüpft ihn mit den Ausgängen %1</translation>
    </message>
</context>
<context>
    <name>AnswerDialog</name>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
</context>
<context>
    <name>AutoEqDialog</name>
    <message>
        <source>The lowest frequency must lie below the highest.</source>
        <translation>Die tiefste Frequenz muss unter der höchsten liegen.</translation>
    </message>
    <message>
        <source>Output %1 has no measurement.</source>
        <translation>Ausgang %1 hat keine Messung.</translation>
    </message>
    <message>
        <source>House Curve</source>
        <translation>Zielkurve</translation>
    </message>
    <message>
        <source>Target curve (*.txt *.frd *.csv);;All files (*)</source>
        <translation>Zielkurve (*.txt *.frd *.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The house curve was not loaded.
%1</source>
        <translation>Die Zielkurve wurde nicht geladen.
%1</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Max. boost</source>
        <translation>Max. Anhebung</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Flat</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>House curve...</source>
        <translation>Zielkurve...</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Automatic EQ lowest frequency</source>
        <translation>Automatischer EQ tiefste Frequenz</translation>
    </message>
    <message>
        <source>Automatic EQ highest frequency</source>
        <translation>Automatischer EQ höchste Frequenz</translation>
    </message>
    <message>
        <source>Automatic EQ maximum boost</source>
        <translation>Automatischer EQ maximale Anhebung</translation>
    </message>
    <message>
        <source>Automatic EQ target</source>
        <translation>Automatischer EQ Ziel</translation>
    </message>
    <message>
        <source>Automatic EQ predicted response</source>
        <translation>Automatischer EQ erwarteter Frequenzgang</translation>
    </message>
    <message>
        <source>Automatic EQ bands</source>
        <translation>Automatischer EQ Bänder</translation>
    </message>
    <message>
        <source>Apply automatic EQ</source>
        <translation>Automatischen EQ übernehmen</translation>
    </message>
    <message>
        <source>Cancel automatic EQ</source>
        <translation>Automatischen EQ abbrechen</translation>
    </message>
    <message>
        <source>Automatic EQ</source>
        <translation>Automatischer EQ</translation>
    </message>
    <message numerus="yes">
        <source>Output %1: %n band(s) used; largest deviation from the target %2 dB between %3 Hz and %4 Hz.</source>
        <translation>
            <numerusform>Ausgang %1: %n Band benutzt; größte Abweichung vom Ziel %2 dB zwischen %3 Hz und %4 Hz.</numerusform>
            <numerusform>Ausgang %1: %n Bänder benutzt; größte Abweichung vom Ziel %2 dB zwischen %3 Hz und %4 Hz.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ChnDelaySetPanel</name>
    <message>
        <source>MUTE</source>
        <translation>STUMM</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>0°</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>Output %1: %2</source>
        <translation>Ausgang %1: %2</translation>
    </message>
    <message>
        <source>Output %1 delay</source>
        <translation>Ausgang %1 Laufzeit</translation>
    </message>
    <message>
        <source>Output %1 delay ms</source>
        <translation>Ausgang %1 Laufzeit ms</translation>
    </message>
    <message>
        <source>Output %1 delay cm</source>
        <translation>Ausgang %1 Laufzeit cm</translation>
    </message>
    <message>
        <source>Output %1 mute</source>
        <translation>Ausgang %1 stumm</translation>
    </message>
    <message>
        <source>Output %1 polarity inverted</source>
        <translation>Ausgang %1 Polarität invertiert</translation>
    </message>
    <message>
        <source>Switches output %1 on or off, as on the main page (off: muted, its delay is kept)</source>
        <translation>Schaltet Ausgang %1 ein oder aus, wie auf der Hauptseite (aus: stumm, die Laufzeit bleibt erhalten)</translation>
    </message>
</context>
<context>
    <name>DSPDevice</name>
    <message>
        <source>Upgrade timeout, please re-plug the USB, and then try to upgrade again!</source>
        <translation>Zeitüberschreitung beim Update, bitte USB neu einstecken und das Update erneut starten!</translation>
    </message>
    <message>
        <source>DSP Version: </source>
        <translation>DSP-Version: </translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>getrennt</translation>
    </message>
    <message>
        <source>Loading ... %1%</source>
        <translation>Laden ... %1%</translation>
    </message>
    <message>
        <source>Reading ... %1%</source>
        <translation>Lesen ... %1%</translation>
    </message>
    <message>
        <source>Writing ... %1%</source>
        <translation>Schreiben ... %1%</translation>
    </message>
    <message>
        <source>Sending app ... %1%</source>
        <translation>Firmware wird gesendet ... %1%</translation>
    </message>
    <message>
        <source>Sending Remote app ... %1%</source>
        <translation>Remote-Firmware wird gesendet ... %1%</translation>
    </message>
    <message>
        <source>Upgrading</source>
        <translation>Update läuft</translation>
    </message>
    <message>
        <source>Send request failed !</source>
        <translation>Senden der Anfrage fehlgeschlagen !</translation>
    </message>
    <message>
        <source>Read data failed !</source>
        <translation>Lesen der Daten fehlgeschlagen !</translation>
    </message>
    <message>
        <source>Write data failed !</source>
        <translation>Schreiben der Daten fehlgeschlagen !</translation>
    </message>
    <message>
        <source>Select a upgrade file ...</source>
        <translation>Update-Datei auswählen ...</translation>
    </message>
    <message>
        <source>Invaid package ! Please select the correct upgrade file</source>
        <translation>Ungültiges Paket ! Bitte die richtige Update-Datei auswählen</translation>
    </message>
    <message>
        <source>Invaid package ! continue?</source>
        <translation>Ungültiges Paket ! Fortfahren?</translation>
    </message>
    <message>
        <source>Device will reboot and enter upgrade process! The system automatically restores the factory Settings. After the system restores the factory Settings, presets will be reset. You need to save the required preset in the PC before this step. Do you want continue ?</source>
        <translation>Das Gerät startet neu und beginnt mit dem Update! Danach werden automatisch die Werkseinstellungen wiederhergestellt und alle Presets zurückgesetzt. Speichern Sie die benötigten Presets vorher auf dem PC. Möchten Sie fortfahren ?</translation>
    </message>
    <message>
        <source>Device will reboot and enter upgrade process! Do you want continue ?</source>
        <translation>Das Gerät startet neu und beginnt mit dem Update! Möchten Sie fortfahren ?</translation>
    </message>
    <message>
        <source>Prepare for upgrade ...</source>
        <translation>Update wird vorbereitet ...</translation>
    </message>
    <message>
        <source>Reset device ...</source>
        <translation>Gerät wird neu gestartet ...</translation>
    </message>
    <message>
        <source>Reset DSP failed !</source>
        <translation>Neustart des DSP fehlgeschlagen !</translation>
    </message>
    <message>
        <source>Waiting device ready to upgrade ...</source>
        <translation>Warten, bis das Gerät für das Update bereit ist ...</translation>
    </message>
    <message>
        <source>Prepare upgrading, app size:%1 ...</source>
        <translation>Update wird vorbereitet, Firmwaregröße: %1 ...</translation>
    </message>
    <message>
        <source>Upgrade success!</source>
        <translation>Update erfolgreich!</translation>
    </message>
    <message>
        <source>Upgrade failed, recived crc(%1), need(%2) !</source>
        <translation>Update fehlgeschlagen, CRC empfangen (%1), erwartet (%2) !</translation>
    </message>
    <message>
        <source>Upgrade timeout, please re-plug the USB, and then try again!</source>
        <translation>Zeitüberschreitung beim Update, bitte USB neu einstecken und erneut versuchen!</translation>
    </message>
    <message>
        <source>Upgrade failed, please re-plug the USB, and then try again!</source>
        <translation>Update fehlgeschlagen, bitte USB neu einstecken und erneut versuchen!</translation>
    </message>
    <message>
        <source>Wait for a minutes...</source>
        <translation>Bitte einen Moment warten...</translation>
    </message>
    <message>
        <source>Select a Remote upgrade file ...</source>
        <translation>Remote-Update-Datei auswählen ...</translation>
    </message>
    <message>
        <source>Null package !</source>
        <translation>Leeres Paket !</translation>
    </message>
    <message>
        <source>Remote Device will reboot and enter upgrade process! Do you want continue ?</source>
        <translation>Das Remote-Gerät startet neu und beginnt mit dem Update! Möchten Sie fortfahren ?</translation>
    </message>
    <message>
        <source>Prepare for remote upgrade ...</source>
        <translation>Remote-Update wird vorbereitet ...</translation>
    </message>
    <message>
        <source>Prepare Remote upgrading, app size:%1 ...</source>
        <translation>Remote-Update wird vorbereitet, Firmwaregröße: %1 ...</translation>
    </message>
    <message>
        <source>Remote upgrade success!</source>
        <translation>Remote-Update erfolgreich!</translation>
    </message>
    <message>
        <source>Remote upgrade failed, recived crc(%1), need(%2) !</source>
        <translation>Remote-Update fehlgeschlagen, CRC empfangen (%1), erwartet (%2) !</translation>
    </message>
    <message>
        <source>Remote upgrade timeout, please re-plug the USB, and then try again!</source>
        <translation>Zeitüberschreitung beim Remote-Update, bitte USB neu einstecken und erneut versuchen!</translation>
    </message>
    <message>
        <source>Remote upgrade failed, please re-plug the USB, and then try again!</source>
        <translation>Remote-Update fehlgeschlagen, bitte USB neu einstecken und erneut versuchen!</translation>
    </message>
    <message>
        <source>A new version of the software can be upgraded. Whether to upgrade it?</source>
        <translation>Eine neue Firmware-Version ist verfügbar. Jetzt aktualisieren?</translation>
    </message>
    <message>
        <source>The device will be restored to the factory settings and all configurations will be erased. Do you want to continue?</source>
        <translation>Das Gerät wird auf die Werkseinstellungen zurückgesetzt und alle Einstellungen werden gelöscht. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Factory reset failed !</source>
        <translation>Zurücksetzen auf Werkseinstellungen fehlgeschlagen !</translation>
    </message>
    <message>
        <source>Factory reseting, please wait ...</source>
        <translation>Werkseinstellungen werden wiederhergestellt, bitte warten ...</translation>
    </message>
    <message>
        <source>Factory reset success !</source>
        <translation>Werkseinstellungen erfolgreich wiederhergestellt !</translation>
    </message>
    <message>
        <source>Device removed, loading stopped.</source>
        <translation>Gerät entfernt, Laden abgebrochen.</translation>
    </message>
    <message>
        <source>The device did not answer while its settings were being read, so they were not loaded. Replug the device or press Retry to read them again.</source>
        <translation>Das Gerät hat beim Lesen seiner Einstellungen nicht geantwortet, daher wurden sie nicht geladen. Stecken Sie das Gerät neu ein oder drücken Sie „Wiederholen“, um sie erneut zu lesen.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>The device is waiting in its upgrade loader: the last firmware upgrade did not finish. Upgrade the firmware to bring it back.</source>
        <translation>Das Gerät wartet in seinem Update-Lader: das letzte Firmware-Update wurde nicht abgeschlossen. Aktualisieren Sie die Firmware, um es wiederherzustellen.</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Kein Gerät verbunden</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>File: %1 (carried by the program)</source>
        <translation>Datei: %1 (im Programm enthalten)</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Ordner: %1</translation>
    </message>
    <message>
        <source>Firmware on the unit: %1</source>
        <translation>Firmware auf dem Gerät: %1</translation>
    </message>
    <message>
        <source>Firmware in the file: %1</source>
        <translation>Firmware in der Datei: %1</translation>
    </message>
    <message>
        <source>Unit: %1</source>
        <translation>Gerät: %1</translation>
    </message>
    <message>
        <source>Unit: %1, serial number %2</source>
        <translation>Gerät: %1, Seriennummer %2</translation>
    </message>
</context>
<context>
    <name>DelayCloser</name>
    <message>
        <source>Warning!!!</source>
        <translation>Achtung!!!</translation>
    </message>
    <message>
        <source>The program has been opened, please check!</source>
        <translation>Die Software ist bereits geöffnet, Bitte prüfen!</translation>
    </message>
    <message>
        <source>ruvoctl is working on the DSP. Please start RUVO again when it has finished.</source>
        <translation>ruvoctl arbeitet gerade mit dem DSP. Bitte starten Sie RUVO erneut, wenn es fertig ist.</translation>
    </message>
</context>
<context>
    <name>DelayDistanceDialog</name>
    <message>
        <source>Output %1: please enter its distance.</source>
        <translation>Ausgang %1: Bitte den Abstand eingeben.</translation>
    </message>
    <message>
        <source>Output %1: &quot;%2&quot; is not a distance.</source>
        <translation>Ausgang %1: „%2“ ist kein Abstand.</translation>
    </message>
    <message>
        <source>Output %1: a distance cannot be negative.</source>
        <translation>Ausgang %1: Ein Abstand kann nicht negativ sein.</translation>
    </message>
    <message>
        <source>Output %1: at most 10 m (393.7 in) is allowed.</source>
        <translation>Ausgang %1: Höchstens 10 m (393,7 in) sind erlaubt.</translation>
    </message>
    <message>
        <source>Output %1: at most 10 m (1000 cm) is allowed.</source>
        <translation>Ausgang %1: Höchstens 10 m (1000 cm) sind erlaubt.</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Centimetres (cm)</source>
        <translation>Zentimeter (cm)</translation>
    </message>
    <message>
        <source>Inches (in)</source>
        <translation>Zoll (in)</translation>
    </message>
    <message>
        <source>Distance unit</source>
        <translation>Abstandseinheit</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>in</source>
        <translation>in</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>Output %1 (%2)</source>
        <translation>Ausgang %1 (%2)</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>Output %1 distance</source>
        <translation>Ausgang %1 Abstand</translation>
    </message>
    <message>
        <source>%1 m/s</source>
        <translation>%1 m/s</translation>
    </message>
    <message>
        <source>Cabin temperature</source>
        <translation>Innenraumtemperatur</translation>
    </message>
    <message>
        <source>Measure the distance from each speaker to the listening position. On &quot;Apply&quot; the farthest speaker gets no delay and every other output is delayed by how much closer it is, at the speed of sound in the cabin (343.2 m/s at 20 °C), so the sound of all speakers arrives together.</source>
        <translation>Messen Sie den Abstand jedes Lautsprechers zur Hörposition. Mit „Übernehmen“ erhält der entfernteste Lautsprecher keine Laufzeit, jeder andere Ausgang wird um so viel verzögert, wie er näher ist, bei der Schallgeschwindigkeit im Innenraum (343,2 m/s bei 20 °C), sodass der Schall aller Lautsprecher gleichzeitig ankommt.</translation>
    </message>
</context>
<context>
    <name>DelayGroupSelPanel</name>
    <message>
        <source>Output %1 delay group %2</source>
        <translation>Ausgang %1 Laufzeitgruppe %2</translation>
    </message>
    <message>
        <source>Delay group %1: a delay change of one output of the group moves every output of it by as much; click again to leave the group</source>
        <translation>Laufzeitgruppe %1: Eine Laufzeitänderung an einem Ausgang der Gruppe verschiebt alle Ausgänge der Gruppe um denselben Betrag; erneuter Klick verlässt die Gruppe</translation>
    </message>
</context>
<context>
    <name>DelayPanel</name>
    <message>
        <source>Speaker distances</source>
        <translation>Lautsprecherabstände</translation>
    </message>
    <message>
        <source>Distances ...</source>
        <translation>Abstände ...</translation>
    </message>
    <message>
        <source>Align every output from the distances of its speaker to the listening position</source>
        <translation>Alle Ausgänge aus den Abständen ihrer Lautsprecher zur Hörposition angleichen</translation>
    </message>
    <message>
        <source>Limited to 15 ms: outputs %1. Their speakers are more than %2 cm closer than the farthest one and cannot be fully aligned.</source>
        <translation>Auf 15 ms begrenzt: Ausgänge %1. Ihre Lautsprecher sind mehr als %2 cm näher als der entfernteste und lassen sich nicht vollständig angleichen.</translation>
    </message>
</context>
<context>
    <name>DeviceFeedback</name>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>Die Datei %1 existiert nicht.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file. Please choose a file.</source>
        <translation>%1 ist ein Ordner, keine Datei. Bitte wählen Sie eine Datei.</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a pipe, socket or device). Please choose a file.</source>
        <translation>%1 ist keine normale Datei (eine Pipe, ein Socket oder ein Gerät). Bitte wählen Sie eine Datei.</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>EqConfigPanel</name>
    <message>
        <source>Eq Value will be reset, continue?</source>
        <translation>EQ-Werte werden zurückgesetzt, fortfahren?</translation>
    </message>
    <message>
        <source>BYP</source>
        <translation>BYP</translation>
    </message>
    <message>
        <source>RES</source>
        <translation>RES</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>EQ bypass</source>
        <translation>EQ-Bypass</translation>
    </message>
    <message>
        <source>EQ reset</source>
        <translation>EQ zurücksetzen</translation>
    </message>
    <message>
        <source>MEAS</source>
        <translation>MESS</translation>
    </message>
    <message>
        <source>EQ measurement and filter files</source>
        <translation>EQ-Messung und Filterdateien</translation>
    </message>
    <message>
        <source>EQ measurement menu</source>
        <translation>EQ-Messungsmenü</translation>
    </message>
    <message>
        <source>Import Filters...</source>
        <translation>Filter importieren...</translation>
    </message>
    <message>
        <source>Export Filters...</source>
        <translation>Filter exportieren...</translation>
    </message>
    <message>
        <source>Load Measurement...</source>
        <translation>Messung laden...</translation>
    </message>
    <message>
        <source>Clear Measurement</source>
        <translation>Messung löschen</translation>
    </message>
    <message>
        <source>Automatic EQ...</source>
        <translation>Automatischer EQ...</translation>
    </message>
    <message>
        <source>Measure...</source>
        <translation>Messen...</translation>
    </message>
    <message>
        <source>Bypass: while on, the EQ bands of the selected output are not applied (its crossover stays)</source>
        <translation>Bypass: Solange eingeschaltet, wirken die EQ-Bänder des gewählten Ausgangs nicht (die Frequenzweiche bleibt)</translation>
    </message>
    <message>
        <source>Reset: every EQ band of the edited outputs back to 0 dB (asks first)</source>
        <translation>Zurücksetzen: Alle EQ-Bänder der bearbeiteten Ausgänge auf 0 dB (mit Rückfrage)</translation>
    </message>
    <message>
        <source>Measurement: import or export EQ filters, load or take a measurement, automatic EQ</source>
        <translation>Messung: EQ-Filter importieren oder exportieren, Messung laden oder durchführen, automatischer EQ</translation>
    </message>
</context>
<context>
    <name>EqFilterConfigPanel</name>
    <message>
        <source>Band %1 gain</source>
        <translation>Band %1 Verstärkung</translation>
    </message>
    <message>
        <source>Band %1 frequency</source>
        <translation>Band %1 Frequenz</translation>
    </message>
    <message>
        <source>Band %1 Q</source>
        <translation>Band %1 Güte</translation>
    </message>
    <message>
        <source>Band %1: %2 dB</source>
        <translation>Band %1: %2 dB</translation>
    </message>
</context>
<context>
    <name>EqMeasureFlows</name>
    <message>
        <source>Select an output channel first.</source>
        <translation>Bitte zuerst einen Ausgangskanal wählen.</translation>
    </message>
    <message>
        <source>Import Filters</source>
        <translation>Filter importieren</translation>
    </message>
    <message>
        <source>Filter text (*.txt);;All files (*)</source>
        <translation>Filtertext (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The filters were not imported.
%1</source>
        <translation>Die Filter wurden nicht importiert.
%1</translation>
    </message>
    <message>
        <source>Write %1 peaking filters to output %2 and its EQ group (%3 channels)? All other bands become flat.</source>
        <translation>%1 Peak-Filter in Ausgang %2 und seine EQ-Gruppe (%3 Kanäle) schreiben? Alle anderen Bänder werden linear.</translation>
    </message>
    <message>
        <source>Write %1 peaking filters to output %2? All other bands become flat.</source>
        <translation>%1 Peak-Filter in Ausgang %2 schreiben? Alle anderen Bänder werden linear.</translation>
    </message>
    <message>
        <source>Output %1 has no active peaking band to export.</source>
        <translation>Ausgang %1 hat kein aktives Peak-Band zum Exportieren.</translation>
    </message>
    <message>
        <source>Export Filters</source>
        <translation>Filter exportieren</translation>
    </message>
    <message>
        <source>The filters could not be written to %1.</source>
        <translation>Die Filter konnten nicht nach %1 geschrieben werden.</translation>
    </message>
    <message>
        <source>Load Measurement</source>
        <translation>Messung laden</translation>
    </message>
    <message>
        <source>Frequency response (*.txt *.frd *.csv);;All files (*)</source>
        <translation>Frequenzgang (*.txt *.frd *.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The measurement was not loaded.
%1</source>
        <translation>Die Messung wurde nicht geladen.
%1</translation>
    </message>
    <message>
        <source>Load a measurement for output %1 first.</source>
        <translation>Bitte zuerst eine Messung für Ausgang %1 laden.</translation>
    </message>
    <message>
        <source>Without the shelves, %1 peaking filters are written.</source>
        <translation>Ohne die Shelf-Filter werden %1 Peak-Filter geschrieben.</translation>
    </message>
    <message>
        <source>Convert shelves</source>
        <translation>Shelf-Filter umwandeln</translation>
    </message>
    <message>
        <source>Skip shelves</source>
        <translation>Shelf-Filter auslassen</translation>
    </message>
    <message>
        <source>%1 holds several measurements. Which one is output %2&apos;s?</source>
        <translation>%1 enthält mehrere Messungen. Welche gehört zu Ausgang %2?</translation>
    </message>
    <message>
        <source>The measurement was loaded from %1.</source>
        <translation>Die Messung wurde aus %1 geladen.</translation>
    </message>
    <message numerus="yes">
        <source>%n value(s) clamped to the device&apos;s limits:</source>
        <translation>
            <numerusform>%n Wert auf die Grenzen des Geräts begrenzt:</numerusform>
            <numerusform>%n Werte auf die Grenzen des Geräts begrenzt:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n shelf filter(s) converted into peaking bands:</source>
        <translation>
            <numerusform>%n Shelf-Filter in Peak-Filter umgewandelt:</numerusform>
            <numerusform>%n Shelf-Filter in Peak-Filter umgewandelt:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n filter(s) skipped:</source>
        <translation>
            <numerusform>%n Filter übersprungen:</numerusform>
            <numerusform>%n Filter übersprungen:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n note(s):</source>
        <translation>
            <numerusform>%n Hinweis:</numerusform>
            <numerusform>%n Hinweise:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileChoice</name>
    <message numerus="yes">
        <source>%n file(s) exist already and will be replaced:</source>
        <translation>
            <numerusform>%n Datei ist schon vorhanden und wird ersetzt:</numerusform>
            <numerusform>%n Dateien sind schon vorhanden und werden ersetzt:</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace?</source>
        <translation>Ersetzen?</translation>
    </message>
</context>
<context>
    <name>FilterConfigPanel</name>
    <message>
        <source>High Pass</source>
        <translation>Hochpass</translation>
    </message>
    <message>
        <source>High pass on</source>
        <translation>Hochpass ein</translation>
    </message>
    <message>
        <source>High pass frequency</source>
        <translation>Hochpass-Frequenz</translation>
    </message>
    <message>
        <source>High pass frequency in Hz</source>
        <translation>Hochpass-Frequenz in Hz</translation>
    </message>
    <message>
        <source>High pass characteristic</source>
        <translation>Hochpass-Charakteristik</translation>
    </message>
    <message>
        <source>High pass characteristic list</source>
        <translation>Hochpass-Charakteristikliste</translation>
    </message>
    <message>
        <source>High pass slope</source>
        <translation>Hochpass-Flankensteilheit</translation>
    </message>
    <message>
        <source>High pass slope list</source>
        <translation>Hochpass-Flankensteilheitsliste</translation>
    </message>
    <message>
        <source>Low Pass</source>
        <translation>Tiefpass</translation>
    </message>
    <message>
        <source>Low pass on</source>
        <translation>Tiefpass ein</translation>
    </message>
    <message>
        <source>Low pass frequency</source>
        <translation>Tiefpass-Frequenz</translation>
    </message>
    <message>
        <source>Low pass frequency in Hz</source>
        <translation>Tiefpass-Frequenz in Hz</translation>
    </message>
    <message>
        <source>Low pass characteristic</source>
        <translation>Tiefpass-Charakteristik</translation>
    </message>
    <message>
        <source>Low pass characteristic list</source>
        <translation>Tiefpass-Charakteristikliste</translation>
    </message>
    <message>
        <source>Low pass slope</source>
        <translation>Tiefpass-Flankensteilheit</translation>
    </message>
    <message>
        <source>Low pass slope list</source>
        <translation>Tiefpass-Flankensteilheitsliste</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frequenz</translation>
    </message>
    <message>
        <source>Characteristic</source>
        <translation>Charakteristik</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>Steilheit</translation>
    </message>
    <message>
        <source>Linkwitz-Riley filters have even slopes only; drawn as %1</source>
        <translation>Linkwitz-Riley-Filter gibt es nur mit geraden Steilheiten; gezeichnet als %1</translation>
    </message>
</context>
<context>
    <name>FilterEnableBtn</name>
    <message>
        <source>ON</source>
        <translation>EIN</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
</context>
<context>
    <name>FilterText</name>
    <message>
        <source>low shelf</source>
        <translation>Low-Shelf</translation>
    </message>
    <message>
        <source>high shelf</source>
        <translation>High-Shelf</translation>
    </message>
    <message>
        <source>notch</source>
        <translation>Kerbfilter</translation>
    </message>
    <message>
        <source>low pass</source>
        <translation>Tiefpass</translation>
    </message>
    <message>
        <source>high pass</source>
        <translation>Hochpass</translation>
    </message>
    <message>
        <source>band pass</source>
        <translation>Bandpass</translation>
    </message>
    <message>
        <source>all pass</source>
        <translation>Allpass</translation>
    </message>
    <message>
        <source>unknown type</source>
        <translation>unbekannter Typ</translation>
    </message>
    <message>
        <source>Filter %1</source>
        <translation>Filter %1</translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>Line %1: the preamp line is not &quot;Preamp: &lt;gain&gt; dB&quot;.</source>
        <translation>Zeile %1: Die Vorverstärkerzeile lautet nicht „Preamp: &lt;gain&gt; dB“.</translation>
    </message>
    <message>
        <source>Line %1: a filter line needs a colon after its number.</source>
        <translation>Zeile %1: Nach der Nummer einer Filterzeile fehlt der Doppelpunkt.</translation>
    </message>
    <message>
        <source>Line %1: a filter must be switched ON or OFF.</source>
        <translation>Zeile %1: Ein Filter muss ON oder OFF sein.</translation>
    </message>
    <message>
        <source>Line %1: &quot;%2&quot; is not followed by a number.</source>
        <translation>Zeile %1: Auf „%2“ folgt keine Zahl.</translation>
    </message>
    <message>
        <source>Line %1: the bandwidth must be above 0.</source>
        <translation>Zeile %1: Die Bandbreite muss über 0 liegen.</translation>
    </message>
    <message>
        <source>Line %1: a peaking filter needs Fc, Gain and Q.</source>
        <translation>Zeile %1: Ein Peak-Filter braucht Fc, Gain und Q.</translation>
    </message>
    <message>
        <source>Line %1: frequency and Q must be above 0.</source>
        <translation>Zeile %1: Frequenz und Q müssen über 0 liegen.</translation>
    </message>
    <message>
        <source>The file holds no filter lines.</source>
        <translation>Die Datei enthält keine Filterzeilen.</translation>
    </message>
    <message>
        <source>The preamp of %1 dB is not applied; set the channel level if needed.</source>
        <translation>Die Vorverstärkung von %1 dB wird nicht übernommen; stellen Sie bei Bedarf den Kanalpegel ein.</translation>
    </message>
    <message>
        <source>%1: %2 (%3) skipped, the device has peaking bands only.</source>
        <translation>%1: %2 (%3) übersprungen, das Gerät hat nur Peak-Bänder.</translation>
    </message>
    <message>
        <source>no type</source>
        <translation>kein Typ</translation>
    </message>
    <message>
        <source>%1: frequency %2 Hz set to %3 Hz.</source>
        <translation>%1: Frequenz %2 Hz auf %3 Hz gesetzt.</translation>
    </message>
    <message>
        <source>%1: gain %2 dB set to %3 dB.</source>
        <translation>%1: Verstärkung %2 dB auf %3 dB gesetzt.</translation>
    </message>
    <message>
        <source>%1: Q %2 set to %3.</source>
        <translation>%1: Q %2 auf %3 gesetzt.</translation>
    </message>
    <message>
        <source>%1: skipped, all 31 bands are taken by stronger filters.</source>
        <translation>%1: übersprungen, alle 31 Bänder sind mit stärkeren Filtern belegt.</translation>
    </message>
    <message>
        <source>%1: %2 (%3) skipped, it has no Fc or no Gain.</source>
        <translation>%1: %2 (%3) ausgelassen, Fc oder Gain fehlt.</translation>
    </message>
    <message>
        <source>%1: %2 (%3) skipped, no band is left for it.</source>
        <translation>%1: %2 (%3) ausgelassen, kein Band ist mehr frei.</translation>
    </message>
    <message>
        <source>%1: %2 (%3) at %4 Hz, %5 dB, as peaking bands (%6), at most %7 dB off over %8 to %9 Hz, %10 dB over the whole range.</source>
        <translation>%1: %2 (%3) bei %4 Hz, %5 dB, als Peak-Bänder (%6), höchstens %7 dB Abweichung von %8 bis %9 Hz, %10 dB über den ganzen Bereich.</translation>
    </message>
</context>
<context>
    <name>FineEqPanel</name>
    <message>
        <source> Fine EQ</source>
        <translation> Fein-EQ</translation>
    </message>
    <message>
        <source> Allpass EQ</source>
        <translation> Allpass-EQ</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>Freq</source>
        <translation>Frequenz</translation>
    </message>
    <message>
        <source>Fine EQ gain</source>
        <translation>Fein-EQ Verstärkung</translation>
    </message>
    <message>
        <source>Fine EQ gain in dB</source>
        <translation>Fein-EQ Verstärkung in dB</translation>
    </message>
    <message>
        <source>Fine EQ frequency</source>
        <translation>Fein-EQ Frequenz</translation>
    </message>
    <message>
        <source>Fine EQ frequency in Hz</source>
        <translation>Fein-EQ Frequenz in Hz</translation>
    </message>
    <message>
        <source>Fine EQ Q</source>
        <translation>Fein-EQ Güte</translation>
    </message>
    <message>
        <source>Fine EQ Q value</source>
        <translation>Fein-EQ Gütewert</translation>
    </message>
    <message>
        <source>EQ page</source>
        <translation>EQ-Seite</translation>
    </message>
    <message>
        <source>Band number</source>
        <translation>Bandnummer</translation>
    </message>
    <message>
        <source>All-pass frequency</source>
        <translation>Allpass-Frequenz</translation>
    </message>
    <message>
        <source>All-pass Q</source>
        <translation>Allpass-Güte</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The unit runs settings that differ from its preset %1 as last stored or recalled. Store them into preset %1 before closing?</source>
        <translation>Das Gerät läuft mit Einstellungen, die von seinem Preset %1 abweichen, wie es zuletzt gespeichert oder geladen wurde. Vor dem Schließen in Preset %1 speichern?</translation>
    </message>
    <message>
        <source>Values changed: %1</source>
        <translation>Geänderte Werte: %1</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>What changed ...</source>
        <translation>Was hat sich geändert ...</translation>
    </message>
    <message>
        <source>Storing preset %1 ...</source>
        <translation>Preset %1 wird gespeichert ...</translation>
    </message>
    <message>
        <source>Preset %1 was not stored: the unit did not take it. The window stays open.</source>
        <translation>Preset %1 wurde nicht gespeichert: Das Gerät hat es nicht übernommen. Das Fenster bleibt offen.</translation>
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
        <translation>Ungültiger Name</translation>
    </message>
    <message>
        <source>Save Scene %1?</source>
        <translation>Preset %1 speichern?</translation>
    </message>
    <message>
        <source>Saving ... %1%</source>
        <translation>Speichern ... %1%</translation>
    </message>
    <message>
        <source>Failed to save current configuration !</source>
        <translation>Aktuelle Konfiguration konnte nicht gespeichert werden!</translation>
    </message>
    <message>
        <source>Read Scene %1?</source>
        <translation>Preset %1 laden?</translation>
    </message>
    <message>
        <source>Loading ...</source>
        <translation>Laden ...</translation>
    </message>
    <message>
        <source>Delete Scene %1?</source>
        <translation>Preset %1 löschen?</translation>
    </message>
    <message>
        <source>Delete sence %1 ...</source>
        <translation>Preset %1 wird gelöscht ...</translation>
    </message>
    <message>
        <source>Delete sence %1 successfully !</source>
        <translation>Preset %1 gelöscht!</translation>
    </message>
    <message>
        <source>Delete sence %1 failed !</source>
        <translation>Löschen von Preset %1 fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Preset ID</source>
        <translation>Preset-Nr.</translation>
    </message>
    <message>
        <source>Preset Name</source>
        <translation>Preset-Name</translation>
    </message>
    <message>
        <source>Preset Switch</source>
        <translation>Preset-Umschaltung</translation>
    </message>
    <message>
        <source>Current Preset</source>
        <translation>Aktuelles Preset</translation>
    </message>
    <message>
        <source>WRITE</source>
        <translation>SCHREIBEN</translation>
    </message>
    <message>
        <source>READ</source>
        <translation>LESEN</translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation>LÖSCHEN</translation>
    </message>
    <message>
        <source>Preset %1</source>
        <translation>Preset %1</translation>
    </message>
    <message>
        <source>Preset %1 name</source>
        <translation>Name von Preset %1</translation>
    </message>
    <message>
        <source>Preset %1 switch</source>
        <translation>Umschaltung Preset %1</translation>
    </message>
    <message>
        <source>Preset %1 current</source>
        <translation>Preset %1 aktuell</translation>
    </message>
</context>
<context>
    <name>LittleChnSetPanel</name>
    <message>
        <source>%1 to Output %2 level</source>
        <translation>%1 zu Ausgang %2 Pegel</translation>
    </message>
    <message>
        <source>%1 to Output %2 on</source>
        <translation>%1 zu Ausgang %2 ein</translation>
    </message>
    <message>
        <source>%1 to Output %2</source>
        <translation>%1 zu Ausgang %2</translation>
    </message>
</context>
<context>
    <name>MainVolPanel</name>
    <message>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Input master level</source>
        <translation>Eingangs-Masterpegel</translation>
    </message>
    <message>
        <source>Input master level in dB</source>
        <translation>Eingangs-Masterpegel in dB</translation>
    </message>
    <message>
        <source>Input master mute</source>
        <translation>Eingangs-Master stumm</translation>
    </message>
    <message>
        <source>Output master level</source>
        <translation>Ausgangs-Masterpegel</translation>
    </message>
    <message>
        <source>Output master level in dB</source>
        <translation>Ausgangs-Masterpegel in dB</translation>
    </message>
    <message>
        <source>Output master mute</source>
        <translation>Ausgangs-Master stumm</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
</context>
<context>
    <name>MeasureDialog</name>
    <message>
        <source>Good</source>
        <translation>Gut</translation>
    </message>
    <message>
        <source>Poor</source>
        <translation>Mäßig</translation>
    </message>
    <message>
        <source>Rejected</source>
        <translation>Verworfen</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Messen</translation>
    </message>
    <message>
        <source>Playback device</source>
        <translation>Wiedergabegerät</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>DSP input</source>
        <translation>DSP-Eingang</translation>
    </message>
    <message>
        <source>Reference output</source>
        <translation>Referenzausgang</translation>
    </message>
    <message>
        <source>Output to measure</source>
        <translation>Zu messender Ausgang</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>Kurve</translation>
    </message>
    <message>
        <source>High-level input</source>
        <translation>Hochpegeleingang</translation>
    </message>
    <message>
        <source>Low-level input (AUX)</source>
        <translation>Niederpegeleingang (AUX)</translation>
    </message>
    <message>
        <source>Bluetooth / AUX</source>
        <translation>Bluetooth / AUX</translation>
    </message>
    <message>
        <source>SPDIF (optical)</source>
        <translation>SPDIF (optisch)</translation>
    </message>
    <message>
        <source>Coaxial</source>
        <translation>Koaxial</translation>
    </message>
    <message>
        <source>Magnitude</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>Group delay</source>
        <translation>Gruppenlaufzeit</translation>
    </message>
    <message>
        <source>Impulse</source>
        <translation>Impuls</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>Measure without the output&apos;s EQ, delay and polarity</source>
        <translation>Ohne EQ, Verzögerung und Polarität des Ausgangs messen</translation>
    </message>
    <message>
        <source>Level check</source>
        <translation>Pegelprüfung</translation>
    </message>
    <message>
        <source>Measure all</source>
        <translation>Alle messen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Use on the EQ page</source>
        <translation>Auf der EQ-Seite verwenden</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Arrival (ms)</source>
        <translation>Ankunft (ms)</translation>
    </message>
    <message>
        <source>SNR (dB)</source>
        <translation>SNR (dB)</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Measured curve</source>
        <translation>Gemessene Kurve</translation>
    </message>
    <message>
        <source>Level check on output %1 ...</source>
        <translation>Pegelprüfung an Ausgang %1 ...</translation>
    </message>
    <message>
        <source>Measuring output %1 ...</source>
        <translation>Ausgang %1 wird gemessen ...</translation>
    </message>
    <message>
        <source>No output has a speaker type.</source>
        <translation>Kein Ausgang hat einen Lautsprechertyp.</translation>
    </message>
    <message>
        <source>Output %1: microphone peak %2 dBFS, SNR %3 dB.</source>
        <translation>Ausgang %1: Mikrofonspitze %2 dBFS, SNR %3 dB.</translation>
    </message>
    <message>
        <source>Done. The DSP has its settings back.</source>
        <translation>Fertig. Der DSP hat seine Einstellungen zurück.</translation>
    </message>
    <message>
        <source>Stopped. The DSP has its settings back.</source>
        <translation>Angehalten. Der DSP hat seine Einstellungen zurück.</translation>
    </message>
    <message>
        <source>%1
The DSP has its settings back.</source>
        <translation>%1
Der DSP hat seine Einstellungen zurück.</translation>
    </message>
    <message>
        <source>Save Measurement</source>
        <translation>Messung speichern</translation>
    </message>
    <message>
        <source>output%1.txt</source>
        <translation>ausgang%1.txt</translation>
    </message>
    <message>
        <source>Measurement text (*.txt);;All files (*)</source>
        <translation>Messungstext (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Saved %1 and %2.</source>
        <translation>%1 und %2 gespeichert.</translation>
    </message>
    <message>
        <source>measured output %1</source>
        <translation>gemessener Ausgang %1</translation>
    </message>
    <message>
        <source>Output %1&apos;s measurement is on the EQ page.</source>
        <translation>Die Messung von Ausgang %1 ist auf der EQ-Seite.</translation>
    </message>
    <message>
        <source>Microphone calibration...</source>
        <translation>Mikrofonkalibrierung...</translation>
    </message>
    <message>
        <source>Clear calibration</source>
        <translation>Kalibrierung entfernen</translation>
    </message>
    <message>
        <source>Calibration in use</source>
        <translation>Verwendete Kalibrierung</translation>
    </message>
    <message>
        <source>The microphone calibration file %1 is missing; measuring without it.</source>
        <translation>Die Kalibrierdatei des Mikrofons %1 fehlt; es wird ohne sie gemessen.</translation>
    </message>
    <message>
        <source>%1
Measuring without a calibration.</source>
        <translation>%1
Es wird ohne Kalibrierung gemessen.</translation>
    </message>
    <message>
        <source>No microphone calibration: the microphone&apos;s own response stays in the measurements.</source>
        <translation>Keine Mikrofonkalibrierung: Der Eigenfrequenzgang des Mikrofons bleibt in den Messungen.</translation>
    </message>
    <message>
        <source>90°: microphone pointing up</source>
        <translation>90°: Mikrofon zeigt nach oben</translation>
    </message>
    <message>
        <source>0°: microphone pointing at the speaker</source>
        <translation>0°: Mikrofon zeigt auf den Lautsprecher</translation>
    </message>
    <message>
        <source>Calibration: %1 (%2)</source>
        <translation>Kalibrierung: %1 (%2)</translation>
    </message>
    <message>
        <source>Microphone Calibration</source>
        <translation>Mikrofonkalibrierung</translation>
    </message>
    <message>
        <source>Calibration file (*.txt *.cal *.frd);;All files (*)</source>
        <translation>Kalibrierdatei (*.txt *.cal *.frd);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1
The calibration in use is kept.</source>
        <translation>%1
Die verwendete Kalibrierung bleibt.</translation>
    </message>
    <message>
        <source>The next measurements take %1 out.</source>
        <translation>Die nächsten Messungen rechnen %1 heraus.</translation>
    </message>
</context>
<context>
    <name>MeasurePlot</name>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
</context>
<context>
    <name>Measurement</name>
    <message>
        <source>The recording ended before the measurement signal did.</source>
        <translation>Die Aufnahme endete vor dem Messsignal.</translation>
    </message>
    <message>
        <source>The microphone delivers no signal: check that it is connected and selected.</source>
        <translation>Das Mikrofon liefert kein Signal: Prüfen Sie, ob es angeschlossen und ausgewählt ist.</translation>
    </message>
    <message>
        <source>The recording clips: lower the output level or the microphone gain.</source>
        <translation>Die Aufnahme übersteuert: Senken Sie den Ausgangspegel oder die Mikrofonverstärkung.</translation>
    </message>
    <message>
        <source>The recording has a gap of %1 ms: samples were lost on the way.</source>
        <translation>Die Aufnahme hat eine Lücke von %1 ms: Unterwegs gingen Samples verloren.</translation>
    </message>
    <message>
        <source>No sound was recorded: check the DSP input, the output level and the microphone.</source>
        <translation>Es wurde kein Ton aufgenommen: Prüfen Sie den DSP-Eingang, den Ausgangspegel und das Mikrofon.</translation>
    </message>
    <message>
        <source>The timing marker of the reference output was not heard: check that the reference output plays.</source>
        <translation>Die Zeitmarke des Referenzausgangs war nicht zu hören: Prüfen Sie, ob der Referenzausgang spielt.</translation>
    </message>
    <message>
        <source>The measured output gave no sound: check its speaker and its level.</source>
        <translation>Der gemessene Ausgang gab keinen Ton: Prüfen Sie seinen Lautsprecher und seinen Pegel.</translation>
    </message>
    <message>
        <source>The sound is too weak against the noise (signal-to-noise ratio %1 dB).</source>
        <translation>Der Ton ist gegenüber dem Rauschen zu schwach (Signal-Rausch-Abstand %1 dB).</translation>
    </message>
    <message>
        <source>The signal-to-noise ratio is low (%1 dB): the result may be unsteady.</source>
        <translation>Der Signal-Rausch-Abstand ist gering (%1 dB): Das Ergebnis kann unruhig sein.</translation>
    </message>
    <message>
        <source>No measurement is good enough to be averaged.</source>
        <translation>Keine Messung ist gut genug für eine Mittelung.</translation>
    </message>
    <message>
        <source>The measurements to average have different frequencies.</source>
        <translation>Die zu mittelnden Messungen haben verschiedene Frequenzen.</translation>
    </message>
    <message>
        <source>Line %1 of the calibration file is not a frequency and a level.</source>
        <translation>Zeile %1 der Kalibrierdatei ist keine Frequenz mit Pegel.</translation>
    </message>
    <message>
        <source>Line %1 of the calibration file: the frequencies must rise from above 0 Hz.</source>
        <translation>Zeile %1 der Kalibrierdatei: Die Frequenzen müssen über 0 Hz beginnen und steigen.</translation>
    </message>
    <message>
        <source>The calibration file holds fewer than two points.</source>
        <translation>Die Kalibrierdatei enthält weniger als zwei Punkte.</translation>
    </message>
    <message>
        <source>The calibration file %1 cannot be read.</source>
        <translation>Die Kalibrierdatei %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file %1 is too large for a calibration file.</source>
        <translation>Die Datei %1 ist für eine Kalibrierdatei zu groß.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The timing markers are %1 ppm off their places: the recording lost or repeated samples.</source>
        <translation>Die Zeitmarken liegen %1 ppm neben ihrem Platz: Die Aufnahme hat Samples verloren oder wiederholt.</translation>
    </message>
</context>
<context>
    <name>MeasurementDspControl</name>
    <message>
        <source>No DSP connected.</source>
        <translation>Kein DSP verbunden.</translation>
    </message>
    <message>
        <source>The DSP has no output %1.</source>
        <translation>Der DSP hat keinen Ausgang %1.</translation>
    </message>
    <message>
        <source>A measurement is already running.</source>
        <translation>Es läuft bereits eine Messung.</translation>
    </message>
</context>
<context>
    <name>MeasurementRun</name>
    <message>
        <source>A measurement is already running.</source>
        <translation>Es läuft bereits eine Messung.</translation>
    </message>
    <message>
        <source>Nothing to measure.</source>
        <translation>Nichts zu messen.</translation>
    </message>
    <message>
        <source>The measurement settings are not valid.</source>
        <translation>Die Messeinstellungen sind ungültig.</translation>
    </message>
    <message>
        <source>The playback device cannot be opened: %1</source>
        <translation>Das Wiedergabegerät lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>The microphone cannot be opened: %1</source>
        <translation>Das Mikrofon lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>The microphone stopped: %1</source>
        <translation>Das Mikrofon hat aufgehört: %1</translation>
    </message>
    <message>
        <source>The playback stopped: %1</source>
        <translation>Die Wiedergabe hat aufgehört: %1</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Sub</source>
        <translation>Sub</translation>
    </message>
    <message>
        <source>Noise Gate</source>
        <translation>Rauschfilter</translation>
    </message>
    <message>
        <source>Sub Set</source>
        <translation>Sub-Setup</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Hauptseite</translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>Mixer</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Laufzeit</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Firmware-Update</translation>
    </message>
    <message>
        <source>Remote Firmware Upgrade</source>
        <translation>Remote-Firmware-Update</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Werkseinstellungen</translation>
    </message>
    <message>
        <source>Load Scene From File</source>
        <translation>Preset vom PC laden</translation>
    </message>
    <message>
        <source>Save Scene To File</source>
        <translation>Preset auf PC speichern</translation>
    </message>
    <message>
        <source>Load Whole Scene</source>
        <translation>Alle Presets vom PC laden</translation>
    </message>
    <message>
        <source>Save Whole Scene</source>
        <translation>Alle Presets auf PC speichern</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Connected unit: %1</source>
        <translation>Verbundenes Gerät: %1</translation>
    </message>
    <message>
        <source>Measure...</source>
        <translation>Messen...</translation>
    </message>
</context>
<context>
    <name>MixChnTitle</name>
    <message>
        <source>High </source>
        <translation>Hoch </translation>
    </message>
    <message>
        <source>Aux </source>
        <translation>AUX </translation>
    </message>
    <message>
        <source>Low </source>
        <translation>Aux </translation>
    </message>
    <message>
        <source>BT </source>
        <translation>BT </translation>
    </message>
    <message>
        <source>SPDIF </source>
        <translation>Optisch </translation>
    </message>
    <message>
        <source>DSD </source>
        <translation>COAX </translation>
    </message>
    <message>
        <source>%1 active</source>
        <translation>%1 aktiv</translation>
    </message>
</context>
<context>
    <name>MixSource</name>
    <message>
        <source>SOURCE</source>
        <translation>Haupteingang</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Hauptquelle</translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation>HIGH-IN</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>AUX-IN</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation>AUX-IN</translation>
    </message>
    <message>
        <source>BT</source>
        <translation>BT</translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation>Optisch</translation>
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
        <translation>Nicht belegt</translation>
    </message>
    <message>
        <source>Front L FULL</source>
        <translation>Front L Voll</translation>
    </message>
    <message>
        <source>Front R FULL</source>
        <translation>Front R Voll</translation>
    </message>
    <message>
        <source>Front L High</source>
        <translation>Front L Hoch</translation>
    </message>
    <message>
        <source>Front R High</source>
        <translation>Front R Hoch</translation>
    </message>
    <message>
        <source>Front L Mid</source>
        <translation>Front L Mittel</translation>
    </message>
    <message>
        <source>Front R Mid</source>
        <translation>Front R Mittel</translation>
    </message>
    <message>
        <source>Front L Low</source>
        <translation>Front L Tief</translation>
    </message>
    <message>
        <source>Front R Low</source>
        <translation>Front R Tief</translation>
    </message>
    <message>
        <source>Rear L Full</source>
        <translation>Heck L Voll</translation>
    </message>
    <message>
        <source>Rear R Full</source>
        <translation>Heck R Voll</translation>
    </message>
    <message>
        <source>Rear L High</source>
        <translation>Heck L Hoch</translation>
    </message>
    <message>
        <source>Rear R High</source>
        <translation>Heck R Hoch</translation>
    </message>
    <message>
        <source>Rear L Mid</source>
        <translation>Heck L Mittel</translation>
    </message>
    <message>
        <source>Rear R Mid</source>
        <translation>Heck R Mittel</translation>
    </message>
    <message>
        <source>Rear L Low</source>
        <translation>Heck L Tief</translation>
    </message>
    <message>
        <source>Rear R Low</source>
        <translation>Heck R Tief</translation>
    </message>
    <message>
        <source>Front Center Full</source>
        <translation>Center Voll</translation>
    </message>
    <message>
        <source>Front Center High</source>
        <translation>Center Hoch</translation>
    </message>
    <message>
        <source>Front Center Mid</source>
        <translation>Center Mittel</translation>
    </message>
    <message>
        <source>Front Center Low</source>
        <translation>Center Tief</translation>
    </message>
    <message>
        <source>D-pillar L</source>
        <translation>D-Säule L</translation>
    </message>
    <message>
        <source>D-pillar R</source>
        <translation>D-Säule R</translation>
    </message>
    <message>
        <source>Subwoofer_1</source>
        <translation>Subwoofer 1</translation>
    </message>
    <message>
        <source>Subwoofer_2</source>
        <translation>Subwoofer 2</translation>
    </message>
    <message>
        <source>Subwoofer_3</source>
        <translation>Subwoofer 3</translation>
    </message>
    <message>
        <source>Subwoofer_4</source>
        <translation>Subwoofer 4</translation>
    </message>
    <message>
        <source>Output %1 speaker type</source>
        <translation>Ausgang %1 Lautsprechertyp</translation>
    </message>
    <message>
        <source>Speaker role of output %1: click for the list; a role another output has is not offered</source>
        <translation>Lautsprecherrolle von Ausgang %1: Klick öffnet die Liste; eine Rolle, die ein anderer Ausgang hat, wird nicht angeboten</translation>
    </message>
</context>
<context>
    <name>MsgBox</name>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>NoiseSetView</name>
    <message>
        <source>Noise Gate</source>
        <translation>Rauschfilter</translation>
    </message>
    <message>
        <source>Noise Gate Set</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Gate Switch</source>
        <translation>Schalter</translation>
    </message>
    <message>
        <source>Threshold Level</source>
        <translation>Schwellenpegel</translation>
    </message>
    <message>
        <source>Threshold Trigger Time</source>
        <translation>Auslösezeit</translation>
    </message>
    <message>
        <source>Noise gate on</source>
        <translation>Rauschfilter ein</translation>
    </message>
    <message>
        <source>Noise gate threshold in dB</source>
        <translation>Rauschfilter-Schwelle in dB</translation>
    </message>
    <message>
        <source>Noise gate trigger time in ms</source>
        <translation>Rauschfilter-Auslösezeit in ms</translation>
    </message>
</context>
<context>
    <name>OptionDialog</name>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>OutputConfigPanel</name>
    <message>
        <source>NOTUSED</source>
        <translation>Nicht belegt</translation>
    </message>
    <message>
        <source>Front L FULL</source>
        <translation>Front L Voll</translation>
    </message>
    <message>
        <source>Front R FULL</source>
        <translation>Front R Voll</translation>
    </message>
    <message>
        <source>Front L High</source>
        <translation>Front L Hoch</translation>
    </message>
    <message>
        <source>Front R High</source>
        <translation>Front R Hoch</translation>
    </message>
    <message>
        <source>Front L Mid</source>
        <translation>Front L Mittel</translation>
    </message>
    <message>
        <source>Front R Mid</source>
        <translation>Front R Mittel</translation>
    </message>
    <message>
        <source>Front L Low</source>
        <translation>Front L Tief</translation>
    </message>
    <message>
        <source>Front R Low</source>
        <translation>Front R Tief</translation>
    </message>
    <message>
        <source>Rear L Full</source>
        <translation>Heck L Voll</translation>
    </message>
    <message>
        <source>Rear R Full</source>
        <translation>Heck R Voll</translation>
    </message>
    <message>
        <source>Rear L High</source>
        <translation>Heck L Hoch</translation>
    </message>
    <message>
        <source>Rear R High</source>
        <translation>Heck R Hoch</translation>
    </message>
    <message>
        <source>Rear L Mid</source>
        <translation>Heck L Mittel</translation>
    </message>
    <message>
        <source>Rear R Mid</source>
        <translation>Heck R Mittel</translation>
    </message>
    <message>
        <source>Rear L Low</source>
        <translation>Heck L Tief</translation>
    </message>
    <message>
        <source>Rear R Low</source>
        <translation>Heck R Tief</translation>
    </message>
    <message>
        <source>Front Center Full</source>
        <translation>Center Voll</translation>
    </message>
    <message>
        <source>Front Center High</source>
        <translation>Center Hoch</translation>
    </message>
    <message>
        <source>Front Center Mid</source>
        <translation>Center Mittel</translation>
    </message>
    <message>
        <source>Front Center Low</source>
        <translation>Center Tief</translation>
    </message>
    <message>
        <source>D-pillar L</source>
        <translation>D-Säule L</translation>
    </message>
    <message>
        <source>D-pillar R</source>
        <translation>D-Säule R</translation>
    </message>
    <message>
        <source>Subwoofer_1</source>
        <translation>Subwoofer 1</translation>
    </message>
    <message>
        <source>Subwoofer_2</source>
        <translation>Subwoofer 2</translation>
    </message>
    <message>
        <source>Subwoofer_3</source>
        <translation>Subwoofer 3</translation>
    </message>
    <message>
        <source>Subwoofer_4</source>
        <translation>Subwoofer 4</translation>
    </message>
    <message>
        <source>Output %1 level</source>
        <translation>Ausgang %1 Pegel</translation>
    </message>
    <message>
        <source>Output %1 level in dB</source>
        <translation>Ausgang %1 Pegel in dB</translation>
    </message>
    <message>
        <source>Output %1 on</source>
        <translation>Ausgang %1 ein</translation>
    </message>
    <message>
        <source>Output %1 link group</source>
        <translation>Ausgang %1 Verknüpfungsgruppe</translation>
    </message>
    <message>
        <source>Output %1 link</source>
        <translation>Ausgang %1 verknüpfen</translation>
    </message>
    <message>
        <source>Output %1 speaker type</source>
        <translation>Ausgang %1 Lautsprechertyp</translation>
    </message>
    <message>
        <source>Output %1 select</source>
        <translation>Ausgang %1 auswählen</translation>
    </message>
    <message>
        <source>Switches output %1 on or off (off: muted, its level is kept)</source>
        <translation>Schaltet Ausgang %1 ein oder aus (aus: stumm, der Pegel bleibt erhalten)</translation>
    </message>
    <message>
        <source>Speaker role of output %1: click for the list; a new role brings its default crossover</source>
        <translation>Lautsprecherrolle von Ausgang %1: Klick öffnet die Liste; eine neue Rolle bringt ihre Standard-Frequenzweiche mit</translation>
    </message>
    <message>
        <source>Selects output %1 for EQ editing</source>
        <translation>Wählt Ausgang %1 zur EQ-Bearbeitung</translation>
    </message>
</context>
<context>
    <name>OutputSelPanel</name>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>0°</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>Ausgang </translation>
    </message>
    <message>
        <source>Output %1 visible</source>
        <translation>Ausgang %1 sichtbar</translation>
    </message>
    <message>
        <source>Output %1 polarity</source>
        <translation>Ausgang %1 Polarität</translation>
    </message>
    <message>
        <source>Shows or hides the curve of output %1 in the EQ view</source>
        <translation>Zeigt oder verbirgt die Kurve von Ausgang %1 in der EQ-Ansicht</translation>
    </message>
</context>
<context>
    <name>ParamName</name>
    <message>
        <source>Output %1 level</source>
        <translation>Ausgang %1 Pegel</translation>
    </message>
    <message>
        <source>Output %1 polarity</source>
        <translation>Ausgang %1 Polarität</translation>
    </message>
    <message>
        <source>Output %1 speaker type</source>
        <translation>Ausgang %1 Lautsprechertyp</translation>
    </message>
    <message>
        <source>Output %1 delay</source>
        <translation>Ausgang %1 Verzögerung</translation>
    </message>
    <message>
        <source>Output %1 EQ bypass</source>
        <translation>Ausgang %1 EQ-Bypass</translation>
    </message>
    <message>
        <source>Output %1 band %2 gain</source>
        <translation>Ausgang %1 Band %2 Verstärkung</translation>
    </message>
    <message>
        <source>Output %1 band %2 Q</source>
        <translation>Ausgang %1 Band %2 Güte</translation>
    </message>
    <message>
        <source>Output %1 band %2 type</source>
        <translation>Ausgang %1 Band %2 Filtertyp</translation>
    </message>
    <message>
        <source>Output %1 high-pass frequency</source>
        <translation>Ausgang %1 Hochpass-Frequenz</translation>
    </message>
    <message>
        <source>Output %1 low-pass frequency</source>
        <translation>Ausgang %1 Tiefpass-Frequenz</translation>
    </message>
    <message>
        <source>Output %1 band %2 frequency</source>
        <translation>Ausgang %1 Band %2 Frequenz</translation>
    </message>
    <message>
        <source>Output %1 high-pass slope</source>
        <translation>Ausgang %1 Hochpass-Flankensteilheit</translation>
    </message>
    <message>
        <source>Output %1 low-pass slope</source>
        <translation>Ausgang %1 Tiefpass-Flankensteilheit</translation>
    </message>
    <message>
        <source>Output %1 high-pass characteristic</source>
        <translation>Ausgang %1 Hochpass-Charakteristik</translation>
    </message>
    <message>
        <source>Output %1 low-pass characteristic</source>
        <translation>Ausgang %1 Tiefpass-Charakteristik</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Sub attack</source>
        <translation>Sub-Ansprechzeit</translation>
    </message>
    <message>
        <source>Sub delay</source>
        <translation>Sub-Verzögerung</translation>
    </message>
    <message>
        <source>Sub threshold</source>
        <translation>Sub-Schwelle</translation>
    </message>
    <message>
        <source>Noise gate threshold</source>
        <translation>Noise-Gate Schwelle</translation>
    </message>
    <message>
        <source>Noise gate attack</source>
        <translation>Noise-Gate Ansprechzeit</translation>
    </message>
    <message>
        <source>Noise gate delay</source>
        <translation>Noise-Gate Verzögerung</translation>
    </message>
    <message>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation>HIGH-IN</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation>AUX-IN</translation>
    </message>
    <message>
        <source>BT</source>
        <translation>BT</translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation>Optisch</translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>COAX</translation>
    </message>
    <message>
        <source>Output %1 on/off</source>
        <translation>Ausgang %1 ein/aus</translation>
    </message>
    <message>
        <source>Sub mix source</source>
        <translation>Sub-Mix-Quelle</translation>
    </message>
    <message>
        <source>Sub mix share</source>
        <translation>Sub-Mix-Anteil</translation>
    </message>
    <message>
        <source>Sub mix on/off</source>
        <translation>Sub-Mix ein/aus</translation>
    </message>
    <message>
        <source>Noise gate on/off</source>
        <translation>Noise-Gate ein/aus</translation>
    </message>
    <message>
        <source>Master input level</source>
        <translation>Master-Eingangspegel</translation>
    </message>
    <message>
        <source>Master input on/off</source>
        <translation>Master-Eingang ein/aus</translation>
    </message>
    <message>
        <source>Master output level</source>
        <translation>Master-Ausgangspegel</translation>
    </message>
    <message>
        <source>Master output on/off</source>
        <translation>Master-Ausgang ein/aus</translation>
    </message>
    <message>
        <source>Mixer output %1 input %2 source %3 level</source>
        <translation>Mischer Ausgang %1 Eingang %2 Quelle %3 Pegel</translation>
    </message>
    <message>
        <source>Mixer output %1 input %2 source %3 switch</source>
        <translation>Mischer Ausgang %1 Eingang %2 Quelle %3 Schalter</translation>
    </message>
    <message>
        <source>peaking</source>
        <translation>Glocke</translation>
    </message>
    <message>
        <source>all-pass</source>
        <translation>Allpass</translation>
    </message>
    <message>
        <source>Butterworth</source>
        <translation>Butterworth</translation>
    </message>
    <message>
        <source>Bessel</source>
        <translation>Bessel</translation>
    </message>
    <message>
        <source>Linkwitz</source>
        <translation>Linkwitz</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>dB/oct</source>
        <translation>dB/Okt.</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>AUX-IN</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>NOTUSED</source>
        <translation>Nicht belegt</translation>
    </message>
    <message>
        <source>Front L FULL</source>
        <translation>Front L Voll</translation>
    </message>
    <message>
        <source>Front R FULL</source>
        <translation>Front R Voll</translation>
    </message>
    <message>
        <source>Front L High</source>
        <translation>Front L Hoch</translation>
    </message>
    <message>
        <source>Front R High</source>
        <translation>Front R Hoch</translation>
    </message>
    <message>
        <source>Front L Mid</source>
        <translation>Front L Mittel</translation>
    </message>
    <message>
        <source>Front R Mid</source>
        <translation>Front R Mittel</translation>
    </message>
    <message>
        <source>Front L Low</source>
        <translation>Front L Tief</translation>
    </message>
    <message>
        <source>Front R Low</source>
        <translation>Front R Tief</translation>
    </message>
    <message>
        <source>Rear L Full</source>
        <translation>Heck L Voll</translation>
    </message>
    <message>
        <source>Rear R Full</source>
        <translation>Heck R Voll</translation>
    </message>
    <message>
        <source>Rear L High</source>
        <translation>Heck L Hoch</translation>
    </message>
    <message>
        <source>Rear R High</source>
        <translation>Heck R Hoch</translation>
    </message>
    <message>
        <source>Rear L Mid</source>
        <translation>Heck L Mittel</translation>
    </message>
    <message>
        <source>Rear R Mid</source>
        <translation>Heck R Mittel</translation>
    </message>
    <message>
        <source>Rear L Low</source>
        <translation>Heck L Tief</translation>
    </message>
    <message>
        <source>Rear R Low</source>
        <translation>Heck R Tief</translation>
    </message>
    <message>
        <source>Subwoofer_1</source>
        <translation>Subwoofer 1</translation>
    </message>
    <message>
        <source>Subwoofer_2</source>
        <translation>Subwoofer 2</translation>
    </message>
    <message>
        <source>Front Center Full</source>
        <translation>Center Voll</translation>
    </message>
    <message>
        <source>Front Center High</source>
        <translation>Center Hoch</translation>
    </message>
    <message>
        <source>Front Center Mid</source>
        <translation>Center Mittel</translation>
    </message>
    <message>
        <source>Front Center Low</source>
        <translation>Center Tief</translation>
    </message>
    <message>
        <source>D-pillar L</source>
        <translation>D-Säule L</translation>
    </message>
    <message>
        <source>D-pillar R</source>
        <translation>D-Säule R</translation>
    </message>
    <message>
        <source>STW L</source>
        <translation>Lenkrad L</translation>
    </message>
    <message>
        <source>STW R</source>
        <translation>Lenkrad R</translation>
    </message>
    <message>
        <source>Subwoofer_3</source>
        <translation>Subwoofer 3</translation>
    </message>
    <message>
        <source>Subwoofer_4</source>
        <translation>Subwoofer 4</translation>
    </message>
</context>
<context>
    <name>ResponseFile</name>
    <message>
        <source>The file is larger than 10 MB and was not read.</source>
        <translation>Die Datei ist größer als 10 MB und wurde nicht gelesen.</translation>
    </message>
    <message>
        <source>The file is not a text file.</source>
        <translation>Die Datei ist keine Textdatei.</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>Die Datei kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Line %1: a frequency and a level in dB were expected.</source>
        <translation>Zeile %1: Erwartet wurden eine Frequenz und ein Pegel in dB.</translation>
    </message>
    <message>
        <source>Line %1: the phase is not a number.</source>
        <translation>Zeile %1: Die Phase ist keine Zahl.</translation>
    </message>
    <message>
        <source>Line %1: the frequency must be above 0 Hz.</source>
        <translation>Zeile %1: Die Frequenz muss über 0 Hz liegen.</translation>
    </message>
    <message>
        <source>Line %1: the frequency is not above the one before; frequencies must rise without repeats.</source>
        <translation>Zeile %1: Die Frequenz liegt nicht über der vorherigen; Frequenzen müssen ohne Wiederholung ansteigen.</translation>
    </message>
    <message>
        <source>Line %1: the number of columns differs from the lines before.</source>
        <translation>Zeile %1: Die Spaltenzahl weicht von den vorherigen Zeilen ab.</translation>
    </message>
    <message>
        <source>The file holds %1 data points; at least %2 are needed.</source>
        <translation>Die Datei enthält %1 Datenpunkte; mindestens %2 werden benötigt.</translation>
    </message>
    <message>
        <source>The file is UTF-16 text.</source>
        <translation>Die Datei ist UTF-16-Text.</translation>
    </message>
    <message>
        <source>The file is not UTF-8 text; it was read in the code page %1.</source>
        <translation>Die Datei ist kein UTF-8-Text; sie wurde in der Codepage %1 gelesen.</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>The text before the data was skipped (line %1).</source>
        <translation>Der Text vor den Daten wurde übersprungen (Zeile %1).</translation>
    </message>
    <message>
        <source>The text after the data was skipped (line %1).</source>
        <translation>Der Text nach den Daten wurde übersprungen (Zeile %1).</translation>
    </message>
    <message>
        <source>The text before the data was skipped (lines %1 to %2).</source>
        <translation>Der Text vor den Daten wurde übersprungen (Zeilen %1 bis %2).</translation>
    </message>
    <message>
        <source>The text after the data was skipped (lines %1 to %2).</source>
        <translation>Der Text nach den Daten wurde übersprungen (Zeilen %1 bis %2).</translation>
    </message>
</context>
<context>
    <name>SceneFileFlows</name>
    <message>
        <source>Another scene operation is still running. Please wait until it has finished.</source>
        <translation>Ein anderer Preset-Vorgang läuft noch. Bitte warten, bis er beendet ist.</translation>
    </message>
    <message>
        <source>Save to a single file or multiple files?</source>
        <translation>In eine Datei oder in mehrere Dateien speichern?</translation>
    </message>
    <message>
        <source>A single file</source>
        <translation>Eine Datei</translation>
    </message>
    <message>
        <source>multiple files</source>
        <translation>Mehrere Dateien</translation>
    </message>
    <message>
        <source>Load from a single file or multiple files?</source>
        <translation>Aus einer Datei oder aus mehreren Dateien laden?</translation>
    </message>
    <message>
        <source>Select a file to save scene ...</source>
        <translation>Datei zum Speichern der Preset wählen ...</translation>
    </message>
    <message>
        <source>Reading scene %1 from device ...</source>
        <translation>Preset %1 wird vom Gerät gelesen ...</translation>
    </message>
    <message>
        <source>Write scene %1 to file ...</source>
        <translation>Preset %1 wird in Datei geschrieben ...</translation>
    </message>
    <message>
        <source>Write scene %1 to file successful !</source>
        <translation>Preset %1 in Datei geschrieben!</translation>
    </message>
    <message>
        <source>Write scene %1 to file failed !</source>
        <translation>Schreiben von Preset %1 in Datei fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Writing current scene configuration to file...</source>
        <translation>Aktuelle Preset-Konfiguration wird in Datei geschrieben ...</translation>
    </message>
    <message>
        <source>Save the current scene configuration to the file successfully!</source>
        <translation>Aktuelle Preset-Konfiguration in Datei gespeichert!</translation>
    </message>
    <message>
        <source>Save the current scene configuration to the file failed!</source>
        <translation>Speichern der aktuellen Preset-Konfiguration fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Import to scene ...</source>
        <translation>In Preset importieren ...</translation>
    </message>
    <message>
        <source>Select scene file ...</source>
        <translation>Preset-Datei wählen ...</translation>
    </message>
    <message>
        <source>Write data to scene %1 ...</source>
        <translation>Daten werden in Preset %1 geschrieben ...</translation>
    </message>
    <message>
        <source>Write data to scene %1 success !</source>
        <translation>Daten in Preset %1 geschrieben!</translation>
    </message>
    <message>
        <source>Write data to scene %1 failed !</source>
        <translation>Schreiben der Daten in Preset %1 fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Refresh parameter ...</source>
        <translation>Parameter werden aktualisiert ...</translation>
    </message>
    <message>
        <source>Refresh parameter failed !</source>
        <translation>Aktualisieren der Parameter fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Select a scene file to import ...</source>
        <translation>Zu importierende Preset-Datei wählen ...</translation>
    </message>
    <message>
        <source>The selected file is invalid!</source>
        <translation>Die gewählte Datei ist ungültig!</translation>
    </message>
    <message>
        <source>Importing scene file ...</source>
        <translation>Preset-Datei wird importiert ...</translation>
    </message>
    <message>
        <source>Scene file imported successfully!</source>
        <translation>Preset-Datei importiert!</translation>
    </message>
    <message>
        <source>Scene file imported failed!</source>
        <translation>Import der Preset-Datei fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>Gerät nicht verbunden</translation>
    </message>
    <message>
        <source>No valid scene !</source>
        <translation>Keine gültige Preset!</translation>
    </message>
    <message>
        <source>Save Scenes ...</source>
        <translation>Presets speichern ...</translation>
    </message>
    <message>
        <source>Write scene failed !</source>
        <translation>Schreiben der Presets fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Read scene %1 ...</source>
        <translation>Preset %1 wird gelesen ...</translation>
    </message>
    <message>
        <source>Read scene %1 failed !</source>
        <translation>Lesen von Preset %1 fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Export scene finished !</source>
        <translation>Preset-Export abgeschlossen!</translation>
    </message>
    <message>
        <source>Select a directory to save scene ...</source>
        <translation>Ordner zum Speichern der Presets wählen ...</translation>
    </message>
    <message>
        <source>File is invail!</source>
        <translation>Datei ist ungültig!</translation>
    </message>
    <message>
        <source>Select scene files ...</source>
        <translation>Preset-Dateien wählen ...</translation>
    </message>
    <message>
        <source>Import scene finished !</source>
        <translation>Preset-Import abgeschlossen!</translation>
    </message>
    <message>
        <source>Import scene finished ! Scenes not written: %1</source>
        <translation>Preset-Import abgeschlossen! Nicht geschriebene Presets: %1</translation>
    </message>
</context>
<context>
    <name>SceneFileSelctor</name>
    <message>
        <source>Select scene file ...</source>
        <translation>Preset-Datei wählen ...</translation>
    </message>
    <message>
        <source>Invalid scene file !</source>
        <translation>Ungültige Preset-Datei!</translation>
    </message>
    <message>
        <source>Select scene files ...</source>
        <translation>Preset-Dateien wählen ...</translation>
    </message>
    <message>
        <source>Select sence files ...</source>
        <translation>Preset-Dateien wählen ...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Look up ...</source>
        <translation>Durchsuchen ...</translation>
    </message>
    <message>
        <source>Look up file for preset %1</source>
        <translation>Datei für Preset %1 suchen</translation>
    </message>
    <message>
        <source>Preset %1 file</source>
        <translation>Datei für Preset %1</translation>
    </message>
</context>
<context>
    <name>SceneSelector</name>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
        <translation>Hinweis</translation>
    </message>
</context>
<context>
    <name>SourceSelPanel</name>
    <message>
        <source>SOURCE</source>
        <translation>Haupteingang</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>AUX-IN</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation>AUX-IN</translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation>HIGH-IN</translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation>Optisch</translation>
    </message>
    <message>
        <source>BT</source>
        <translation>BT</translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>COAX</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Hauptquelle</translation>
    </message>
</context>
<context>
    <name>SpeakerRoleList</name>
    <message>
        <source>Front</source>
        <translation>Vorne</translation>
    </message>
    <message>
        <source>Rear</source>
        <translation>Hinten</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Subwoofer</source>
        <translation>Subwoofer</translation>
    </message>
</context>
<context>
    <name>SpeakerShowPanel</name>
    <message>
        <source>Car with the speakers</source>
        <translation>Fahrzeug mit den Lautsprechern</translation>
    </message>
</context>
<context>
    <name>SubChnMixPanel</name>
    <message>
        <source>HIGH-IN</source>
        <translation>HIGH-IN</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>AUX-IN</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation>AUX-IN</translation>
    </message>
    <message>
        <source>BT</source>
        <translation>BT</translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation>Optisch</translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>COAX</translation>
    </message>
    <message>
        <source>enable</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>disable</source>
        <translation>inaktiv</translation>
    </message>
    <message>
        <source>Sub Mix</source>
        <translation>Sub-Mix</translation>
    </message>
    <message>
        <source>Sub Source</source>
        <translation>Mix-Eingang</translation>
    </message>
    <message>
        <source>Sub Gain</source>
        <translation>Mix-Pegel</translation>
    </message>
    <message>
        <source>Sub AttackTime</source>
        <translation>Sub-Ansprechzeit</translation>
    </message>
    <message>
        <source>Sub DelayTime</source>
        <translation>Sub-Verzögerung</translation>
    </message>
    <message>
        <source>Sub Threshold</source>
        <translation>Sub-Schwelle</translation>
    </message>
    <message>
        <source>noiseEnable</source>
        <translation>Rauschfilter</translation>
    </message>
    <message>
        <source>noiseThreshold</source>
        <translation>Rauschschwelle</translation>
    </message>
    <message>
        <source>noiseAttackMs</source>
        <translation>Rausch-Ansprechzeit (ms)</translation>
    </message>
    <message>
        <source>noiseDelayMs</source>
        <translation>Rausch-Haltezeit (ms)</translation>
    </message>
    <message>
        <source>Sub source</source>
        <translation>Mix-Eingang</translation>
    </message>
    <message>
        <source>Sub gain in percent</source>
        <translation>Mix-Pegel in Prozent</translation>
    </message>
    <message>
        <source>Sub attack time</source>
        <translation>Sub-Ansprechzeit</translation>
    </message>
    <message>
        <source>Sub delay time</source>
        <translation>Sub-Verzögerung</translation>
    </message>
    <message>
        <source>Sub threshold in percent</source>
        <translation>Sub-Schwelle in Prozent</translation>
    </message>
    <message>
        <source>Noise gate on</source>
        <translation>Rauschfilter ein</translation>
    </message>
    <message>
        <source>Noise gate threshold in dB</source>
        <translation>Rauschfilter-Schwelle in dB</translation>
    </message>
    <message>
        <source>Noise gate attack time in ms</source>
        <translation>Rauschfilter-Ansprechzeit in ms</translation>
    </message>
    <message>
        <source>Noise gate delay time in ms</source>
        <translation>Rauschfilter-Haltezeit in ms</translation>
    </message>
</context>
<context>
    <name>SubMixPanel</name>
    <message>
        <source>Sub Source</source>
        <translation>Mix-Eingang</translation>
    </message>
    <message>
        <source>Sub source</source>
        <translation>Mix-Eingang</translation>
    </message>
    <message>
        <source>Sub level</source>
        <translation>Mix-Pegel</translation>
    </message>
    <message>
        <source>HIGH-IN</source>
        <translation>HIGH-IN</translation>
    </message>
    <message>
        <source>AUX</source>
        <translation>AUX-IN</translation>
    </message>
    <message>
        <source>LOW-IN</source>
        <translation>AUX-IN</translation>
    </message>
    <message>
        <source>BT</source>
        <translation>BT</translation>
    </message>
    <message>
        <source>SPDIF</source>
        <translation>Optisch</translation>
    </message>
    <message>
        <source>DSD</source>
        <translation>COAX</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
    <message>
        <source>30%</source>
        <translation>30%</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <source>80%</source>
        <translation>80%</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
</context>
<context>
    <name>SubSetView</name>
    <message>
        <source>Sub Setup</source>
        <translation>Sub-Setup</translation>
    </message>
    <message>
        <source>Please select channel(Up to 4 channels)</source>
        <translation>Bitte Kanäle wählen (höchstens 4)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Make the chosen channels subwoofers</source>
        <translation>Gewählte Kanäle als Subwoofer festlegen</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>0°</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>Subwoofer polarity inverted</source>
        <translation>Subwoofer-Polarität invertiert</translation>
    </message>
    <message>
        <source>Subwoofer mute</source>
        <translation>Subwoofer stumm</translation>
    </message>
    <message>
        <source>CH %1</source>
        <translation>CH %1</translation>
    </message>
    <message>
        <source>Channel %1 as subwoofer</source>
        <translation>Kanal %1 als Subwoofer</translation>
    </message>
    <message>
        <source>Subwoofer now</source>
        <translation>Derzeit Subwoofer</translation>
    </message>
</context>
<context>
    <name>SysManager</name>
    <message>
        <source>The device did not take the change. Check the USB connection.</source>
        <translation>Das Gerät hat die Änderung nicht übernommen. Bitte prüfen Sie die USB-Verbindung.</translation>
    </message>
</context>
<context>
    <name>TitleItem</name>
    <message>
        <source>Output %1 on</source>
        <translation>Ausgang %1 ein</translation>
    </message>
    <message>
        <source>Switches output %1 on or off (off: muted, its level is kept)</source>
        <translation>Schaltet Ausgang %1 ein oder aus (aus: stumm, der Pegel bleibt erhalten)</translation>
    </message>
</context>
<context>
    <name>UndoControls</name>
    <message>
        <source>A load from the device, a preset recall or a change of device starts a new history.</source>
        <translation>Ein Laden vom Gerät, ein Preset-Abruf oder ein Gerätewechsel beginnt einen neuen Verlauf.</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nichts rückgängig zu machen</translation>
    </message>
    <message numerus="yes">
        <source>Undo: %1 and %n more</source>
        <translation>
            <numerusform>Rückgängig: %1 und %n weiterer Wert</numerusform>
            <numerusform>Rückgängig: %1 und %n weitere Werte</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>Nichts wiederherzustellen</translation>
    </message>
    <message numerus="yes">
        <source>Redo: %1 and %n more</source>
        <translation>
            <numerusform>Wiederherstellen: %1 und %n weiterer Wert</numerusform>
            <numerusform>Wiederherstellen: %1 und %n weitere Werte</numerusform>
        </translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation>Wiederherstellen: %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
</context>
<context>
    <name>WhatChangedDialog</name>
    <message>
        <source>Select a preset file to compare with ...</source>
        <translation>Preset-Datei zum Vergleichen auswählen ...</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a preset file of this device; the comparison stays as it was.</source>
        <translation>„%1“ ist keine Preset-Datei dieses Geräts; der Vergleich bleibt unverändert.</translation>
    </message>
    <message>
        <source>Preset file: %1</source>
        <translation>Preset-Datei: %1</translation>
    </message>
    <message>
        <source>What changed</source>
        <translation>Was hat sich geändert</translation>
    </message>
    <message>
        <source>Compare with</source>
        <translation>Vergleichen mit</translation>
    </message>
    <message>
        <source>Last loaded from the device</source>
        <translation>Zuletzt vom Gerät geladen</translation>
    </message>
    <message>
        <source>Preset file ...</source>
        <translation>Preset-Datei ...</translation>
    </message>
    <message>
        <source>The other A/B version</source>
        <translation>Die andere A/B-Version</translation>
    </message>
    <message>
        <source>What the working configuration is compared with</source>
        <translation>Womit die aktuelle Konfiguration verglichen wird</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>Alter Wert</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Neuer Wert</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Unterschiede</translation>
    </message>
    <message>
        <source>Nothing differs from the reference.</source>
        <translation>Keine Unterschiede zur Referenz.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close what changed</source>
        <translation>Änderungsliste schließen</translation>
    </message>
    <message>
        <source>The preset as stored on the unit</source>
        <translation>Das Preset, wie es im Gerät gespeichert ist</translation>
    </message>
</context>
<context>
    <name>WndTitleBar</name>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>eqwin</name>
    <message>
        <source>EQ curves</source>
        <translation>EQ-Kurven</translation>
    </message>
    <message>
        <source>No band selected</source>
        <translation>Kein Band ausgewählt</translation>
    </message>
    <message>
        <source>High-pass filter: %1 Hz, order %2</source>
        <translation>Hochpassfilter: %1 Hz, Ordnung %2</translation>
    </message>
    <message>
        <source>Low-pass filter: %1 Hz, order %2</source>
        <translation>Tiefpassfilter: %1 Hz, Ordnung %2</translation>
    </message>
    <message>
        <source>Band %1: %2 Hz, %3 dB, Q %4</source>
        <translation>Band %1: %2 Hz, %3 dB, Q %4</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Long German captions, to see that the page makes room for them. -->
<TS version="2.1" language="de">
<context>
    <name>QObject</name>
    <message>
        <source>Logging</source>
        <translation>Protokollierung der Prozessvariablen</translation>
    </message>
    <message>
        <source>Log Alarms &amp;&amp; Events</source>
        <translation>Alarme &amp;&amp; Ereignisse dieser Variablen dauerhaft protokollieren</translation>
    </message>
    <message>
        <source>Log Data</source>
        <translation>Prozessdaten dieser Variablen fortlaufend protokollieren</translation>
    </message>
    <message>
        <source>Log data</source>
        <translation>Prozessdaten dieser Variablen fortlaufend protokollieren (benutzerdefiniert)</translation>
    </message>
    <message>
        <source>Logging Format</source>
        <translation>Format der Protokollaufzeichnung im Archiv</translation>
    </message>
</context>
<context>
    <name>zu::variable::dialog::plugins::AnalogPane</name>
    <message>
        <source>Value Resolution</source>
        <translation>Auflösung der protokollierten Werte</translation>
    </message>
    <message>
        <source>Value Deadband</source>
        <translation>Totband der protokollierten Werte (Änderungsschwelle)</translation>
    </message>
</context>
<context>
    <name>zu::preview::PreviewDialog</name>
    <message>
        <source>Only with changes</source>
        <translation>Nur Variablen mit noch nicht gespeicherten Änderungen</translation>
    </message>
    <message>
        <source>Filter (* and ? as wildcards)</source>
        <translation>Variablen filtern (* und ? als Platzhalter)</translation>
    </message>
</context>
</TS>

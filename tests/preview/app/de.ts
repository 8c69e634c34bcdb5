<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QObject</name>
    <message>
        <source>Logging</source>
        <translation>Protokollierung</translation>
    </message>
    <message>
        <source>Log Alarms &amp;&amp; Events</source>
        <translation>Alarme &amp;&amp; Ereignisse protokollieren</translation>
    </message>
    <message>
        <source>Log Data</source>
        <translation>Daten protokollieren</translation>
    </message>
</context>
</TS>

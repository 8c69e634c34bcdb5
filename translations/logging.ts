<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>QObject</name>
    <message>
        <source>Logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Alarms &amp;&amp; Events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging Format</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zu::variable::dialog::plugins::AnalogPane</name>
    <message>
        <source>Value Resolution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value Deadband</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
